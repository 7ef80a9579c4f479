// Haptic frames: hlBeginFrame snapshots the haptic state and the frame's matrices;
// hlEndFrame hands the frame's shapes and effect changes to the servo side together and
// resolves the proxy against the new shapes; the servo steps go on resolving it against
// them until the next frame (see ProxyTracking.h).
#include <HL/hl.h>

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

std::shared_ptr<FrameShapes> workspaceShapes(HlContext& ctx) {
    auto frame = std::make_shared<FrameShapes>();
    frame->shapes = std::move(ctx.frameShapes);
    ctx.frameShapes.clear();
    ctx.frameShapeIndex.clear();
    for (size_t i = 0; i < frame->shapes.size(); ++i) {
        CapturedShape& shape = frame->shapes[i];
        shape.workspace = transformGeometry(shape.world, ctx.frameView.worldToWorkspace);
        shape.workspaceBounds = boundsOf(shape.workspace);
        frame->index[shape.id] = i;
    }
    return frame;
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
    ctx->frameShapeIndex.clear();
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
    std::shared_ptr<FrameShapes> frame = workspaceShapes(*ctx);
    SimState& s = sim();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.frame = frame;
        s.view = ctx->frameView;
        // From now on the servo steps track the proxy against these shapes.
        s.tracking.active = true;
        s.tracking.proxyResolution = ctx->proxyResolution;
        s.tracking.events = ctx->attrib.events;
        trackProxyLocked(s);
        applyEffectCommandsLocked(s, ctx->effectCommands);
        ++s.frameCount;
    }
    s.frameEnded.notify_all();
    ctx->inFrame = false;
    dispatchCollisionEvents(*ctx);
}

}  // extern "C"
