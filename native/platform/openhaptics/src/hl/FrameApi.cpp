// Haptic frames: hlBeginFrame snapshots the haptic state and the frame's matrices;
// hlEndFrame hands the frame's shapes and effect changes to the servo side together and
// resolves the proxy against the new shapes; the servo steps go on resolving it against
// them until the next frame (see ProxyTracking.h).
#include <HL/hl.h>

#include <atomic>

#include "../core/DeviceModel.h"
#include "../hd/SimDevice.h"
#include "Context.h"
#include "EventDispatch.h"
#include "FeedbackCapture.h"
#include "HandsOn.h"
#include "ProxyTracking.h"

using namespace omnisim;

namespace {

void takeSnapshot(HlContext& ctx) {
    SimState& s = sim();
    std::lock_guard<std::mutex> lock(s.mutex);
    ctx.snapshot = hapticSnapshotLocked(s, ctx.frameView);
}

// The shapes of a frame are captured into the object that the frame before last handed
// over, once nothing holds it any more: the servo side has moved on to the last frame's,
// but the control interface may still be reading it, and then the frame gets a new one
// (the old one goes with its last reader). So a context keeps two objects, each with the
// slots of the largest frame it held.
void startFrameShapes(HlContext& ctx) {
    std::shared_ptr<FrameShapes>& frame = ctx.frameShapes;
    if (frame && frame.use_count() == 1) {
        // Pairs with the release of the last reader's reference: what it read happens
        // before the refill.
        std::atomic_thread_fence(std::memory_order_acquire);
        frame->recycle();
    } else {
        frame = std::make_shared<FrameShapes>();
    }
}

void toWorkspace(FrameShapes& frame, const Matrix4& worldToWorkspace) {
    for (CapturedShape& shape : frame.shapes) {
        transformGeometry(shape.world, worldToWorkspace, shape.workspace);
        shape.workspaceBounds = boundsOf(shape.workspace);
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
    startFrameShapes(*ctx);
    ctx->hapticCamera.known = false;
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
    toWorkspace(*ctx->frameShapes, ctx->frameView.worldToWorkspace);
    std::shared_ptr<FrameShapes> frame = std::move(ctx->frameShapes);
    ctx->frameShapes = std::move(ctx->handedOver);
    ctx->handedOver = frame;
    SimState& s = sim();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.frame = std::move(frame);
        s.view = ctx->frameView;
        // From now on the servo steps track the proxy against these shapes.
        s.tracking.active = true;
        s.tracking.proxyResolution = ctx->proxyResolution;
        s.tracking.events = ctx->attrib.events;
        trackProxyLocked(s);
        applyEffectCommandsLocked(s, ctx->effectCommands);
        if (s.deviceErrors.frames > 0) {
            --s.deviceErrors.frames;
            raiseDevice(HL_DEVICE_ERROR, s.deviceErrors.info);
        }
        ++s.frameCount;
    }
    s.frameEnded.notify_all();
    ctx->inFrame = false;
    dispatchCollisionEvents(*ctx);
}

}  // extern "C"
