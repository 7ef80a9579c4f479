// Haptic frames: hlBeginFrame snapshots the haptic state and the frame's matrices;
// hlEndFrame hands the frame's shapes and effect changes to the servo side together,
// resolves the proxy against the new shapes and queues the resulting events.
#include <HL/hl.h>

#include "../core/DeviceModel.h"
#include "../core/ProxyResolver.h"
#include "../hd/SimDevice.h"
#include "Context.h"
#include "EventDispatch.h"
#include "FeedbackCapture.h"
#include "HandsOn.h"

using namespace omnisim;

namespace {

void takeSnapshot(HlContext& ctx) {
    SimState& s = sim();
    std::lock_guard<std::mutex> lock(s.mutex);
    FrameSnapshot& f = ctx.snapshot;
    f.deviceWorkspace = deviceWorkspace();
    f.proxyWorkspace = s.proxyValid ? s.proxy : f.deviceWorkspace;
    f.deviceWorld = ctx.frameView.workspaceToWorld.transformPoint(f.deviceWorkspace);
    f.proxyWorld = ctx.frameView.workspaceToWorld.transformPoint(f.proxyWorkspace);
    f.touchNormal = s.touchNormal;
    f.force = s.totalForce;
    f.penetration = s.penetration;
    f.touched = s.touched;
    f.buttons = hdSimGetButtons();
}

std::shared_ptr<FrameShapes> workspaceShapes(HlContext& ctx) {
    auto frame = std::make_shared<FrameShapes>();
    frame->shapes = std::move(ctx.frameShapes);
    ctx.frameShapes.clear();
    for (size_t i = 0; i < frame->shapes.size(); ++i) {
        CapturedShape& shape = frame->shapes[i];
        shape.workspace = transformGeometry(shape.world, ctx.frameView.worldToWorkspace);
        shape.workspaceBounds = boundsOf(shape.workspace);
        frame->index[shape.id] = i;
    }
    return frame;
}

// The material of the shape that holds or stops the proxy drives the coupling spring.
void updateCouplingLocked(SimState& s, const ResolvedProxy& r) {
    s.coupled = false;
    if (r.touched.empty() || (!r.constrained && r.penetration <= 0)) return;
    const CapturedShape* shape = s.frame->find(r.touched.front());
    if (!shape) return;
    const Material& m = (!r.constrained && shape->properties.touchableFace == Face::Back)
                            ? shape->properties.back
                            : shape->properties.front;
    s.coupled = true;
    s.couplingStiffness = m.stiffness;
    s.couplingDamping = m.damping;
}

void resolveLocked(SimState& s, const HlContext& ctx) {
    Vec3 device = deviceWorkspace();
    ResolvedProxy r;
    if (ctx.proxyResolution) {
        std::vector<const CapturedShape*> shapes;
        shapes.reserve(s.frame->shapes.size());
        for (const CapturedShape& shape : s.frame->shapes) shapes.push_back(&shape);
        ProxyInput in;
        in.device = device;
        in.hasPrevious = s.proxyValid;
        in.previousProxy = s.proxy;
        in.hasHolder = s.constrained;
        in.holder = s.holder;
        ResolverSettings settings;
        settings.maxStiffness = DeviceModel::maxStiffness;
        settings.maxForce = DeviceModel::maxForce;
        r = resolveProxy(shapes, in, settings);
    } else {
        // The application places the proxy itself (hlProxydv); until it does, it follows
        // the device.
        r.proxy = s.proxyOverride ? s.proxy : device;
    }

    TouchChanges changes = diffTouches(s.touched, r.touched);
    s.proxy = r.proxy;
    s.proxyValid = true;
    s.constrained = r.constrained;
    s.holder = r.holder;
    s.touched = r.touched;
    s.touchNormal = r.touchNormal;
    s.penetration = r.penetration;
    s.contacts.apply(changes);
    updateCouplingLocked(s, r);

    // Events in the order they happen: contacts lost, contacts made, then the motion.
    for (unsigned id : changes.untouched) queueEventLocked(s, HL_EVENT_UNTOUCH, id);
    for (unsigned id : changes.touched) queueEventLocked(s, HL_EVENT_TOUCH, id);
    const EventState& tol = ctx.attrib.events;
    if (!s.motionReference) {
        s.motionReference = true;
        s.lastMotionProxy = r.proxy;
    } else if (motionDue(s.lastMotionProxy, r.proxy, tol.motionLinearTolerance, 0,
                         tol.motionAngularTolerance)) {
        s.lastMotionProxy = r.proxy;
        queueEventLocked(s, HL_EVENT_MOTION, static_cast<unsigned>(HL_OBJECT_ANY));
    }
}

void applyEffectCommandsLocked(SimState& s, std::vector<EffectCommand>& commands) {
    for (EffectCommand& c : commands) {
        if (c.kind == EffectCommand::Stop)
            s.effects.erase(c.id);
        else
            s.effects[c.id] = c.effect;
    }
    commands.clear();
}

}  // namespace

namespace omnisim {
void applyEffectCommands(HlContext& ctx) {
    SimState& s = sim();
    std::lock_guard<std::mutex> lock(s.mutex);
    applyEffectCommandsLocked(s, ctx.effectCommands);
}
}  // namespace omnisim

extern "C" {

HLAPI void HLAPIENTRY hlBeginFrame(void) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (ctx->inFrame) {
        raise(HL_INVALID_OPERATION);
        return;
    }
    handsOnBeforeFrame();
    ctx->frameView = currentView(*ctx);
    ctx->frameShapes.clear();
    ctx->effectCommands.clear();
    ctx->inFrame = true;
    takeSnapshot(*ctx);
}

HLAPI void HLAPIENTRY hlEndFrame(void) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (!ctx->inFrame) {
        raise(HL_INVALID_OPERATION);
        return;
    }
    if (ctx->shape.active) {
        // A shape left open: its primitives are not kept.
        abortCapture(*ctx);
        raise(HL_INVALID_OPERATION);
    }
    std::shared_ptr<FrameShapes> frame = workspaceShapes(*ctx);
    SimState& s = sim();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.frame = frame;
        s.view = ctx->frameView;
        resolveLocked(s, *ctx);
        applyEffectCommandsLocked(s, ctx->effectCommands);
        ++s.frameCount;
    }
    s.frameEnded.notify_all();
    ctx->inFrame = false;
    dispatchCollisionEvents(*ctx);
}

}  // extern "C"
