// Shapes: ids, feedback-buffer capture between hlBeginShape and hlEndShape, hints, and the
// per-shape queries.
#include <HL/hl.h>

#include <cfloat>

#include "Context.h"
#include "Enumerants.h"
#include "IdRanges.h"
#include "FeedbackCapture.h"

using namespace omnisim;

namespace {
// Beyond this a feedback buffer would not be worth allocating.
constexpr HLint maxFeedbackVertices = 1 << 24;

// Under the reading that shape queries need a shape of the current frame: inside a frame,
// one ended so far in it; outside, one of the last frame. Otherwise HL_INVALID_VALUE.
bool queryable(const HlContext& ctx, HLuint shape) {
    SimState& s = sim();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.readings.queriesNeedRenderedShape) return true;
    const bool rendered =
        ctx.inFrame ? ctx.frameShapes && ctx.frameShapes->find(shape) != nullptr : s.frame->find(shape) != nullptr;
    if (!rendered) raise(HL_INVALID_VALUE);
    return rendered;
}
}

extern "C" {

HLAPI HLuint HLAPIENTRY hlGenShapes(HLsizei range) {
    HlContext* ctx = currentContext();
    return ctx ? generateIds(ctx->shapeIds, range, readings().reuseFreedIds) : 0;
}

HLAPI void HLAPIENTRY hlDeleteShapes(HLuint shape, HLsizei range) {
    HlContext* ctx = currentContext();
    if (!ctx || !liveRange(ctx->shapeIds, shape, range, misuseCode())) return;
    ctx->shapeIds.release(shape, range);
}

HLAPI HLboolean HLAPIENTRY hlIsShape(HLuint shape) {
    HlContext* ctx = currentContext();
    return ctx && ctx->shapeIds.isLive(shape) ? HL_TRUE : HL_FALSE;
}

HLAPI void HLAPIENTRY hlBeginShape(HLenum type, HLuint shape) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (type != HL_SHAPE_FEEDBACK_BUFFER && type != HL_SHAPE_DEPTH_BUFFER && type != HL_SHAPE_CALLBACK) {
        raise(HL_INVALID_ENUM);
        return;
    }
    if (!ctx->inFrame || ctx->shape.active) {
        raise(HL_INVALID_OPERATION);
        return;
    }
    // A shape id that was never generated (or was deleted) is misuse; its primitives are
    // still swallowed, as they would be for a valid shape, and then dropped.
    bool live = ctx->shapeIds.isLive(shape);
    if (!live) raise(HL_INVALID_OPERATION);
    // Depth-buffer shapes are captured like feedback-buffer ones; callback shapes need
    // hlCallback, which this library does not offer, so they have no geometry.
    beginCapture(*ctx, shape, !live);
    if (type == HL_SHAPE_CALLBACK) ctx->shape.discard = true;
}

HLAPI void HLAPIENTRY hlEndShape(void) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (!ctx->shape.active) {
        raise(HL_INVALID_OPERATION);
        return;
    }
    endCapture(*ctx, *ctx->frameShapes);
}

HLAPI void HLAPIENTRY hlGetShapeBooleanv(HLuint shape, HLenum pname, HLboolean* params) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (pname != HL_PROXY_IS_TOUCHING) {
        raise(HL_INVALID_ENUM);
        return;
    }
    if (!params) {
        raise(HL_INVALID_VALUE);
        return;
    }
    if (!queryable(*ctx, shape)) return;
    bool touching = false;
    if (ctx->inFrame) {
        for (unsigned id : ctx->snapshot.touched) touching = touching || id == shape;
    } else {
        SimState& s = sim();
        std::lock_guard<std::mutex> lock(s.mutex);
        for (unsigned id : s.touched) touching = touching || id == shape;
    }
    params[0] = touching ? HL_TRUE : HL_FALSE;
}

HLAPI void HLAPIENTRY hlGetShapeDoublev(HLuint shape, HLenum pname, HLdouble* params) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (pname != HL_REACTION_FORCE) {
        raise(HL_INVALID_ENUM);
        return;
    }
    if (!params) {
        raise(HL_INVALID_VALUE);
        return;
    }
    if (!queryable(*ctx, shape)) return;
    // The coupling spring acts through the shape that holds or stops the proxy.
    SimState& s = sim();
    std::lock_guard<std::mutex> lock(s.mutex);
    bool acting = s.coupled && !s.touched.empty() && s.touched.front() == shape;
    (acting ? s.couplingForce : Vec3()).to(params);
}

HLAPI void HLAPIENTRY hlHinti(HLenum target, HLint value) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (target == HL_SHAPE_FEEDBACK_BUFFER_VERTICES) {
        if (value < 1 || value > maxFeedbackVertices) {
            raise(HL_INVALID_VALUE);
            return;
        }
        ctx->attrib.hint.feedbackBufferVertices = value;
    } else if (target == HL_SHAPE_DYNAMIC_SURFACE_CHANGE) {
        ctx->attrib.hint.dynamicSurfaceChange = value != 0;
    } else if (target == HL_SHAPE_PERSISTENCE) {
        ctx->attrib.hint.persistence = value != 0;
    } else {
        raise(HL_INVALID_ENUM);
    }
}

HLAPI void HLAPIENTRY hlHintb(HLenum target, HLboolean value) {
    if (target == HL_SHAPE_FEEDBACK_BUFFER_VERTICES) {
        if (currentContext()) raise(HL_INVALID_ENUM);
        return;
    }
    hlHinti(target, value ? 1 : 0);
}

}  // extern "C"
