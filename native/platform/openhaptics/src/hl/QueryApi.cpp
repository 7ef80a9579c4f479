// State queries. Inside a frame the haptic values are those hlBeginFrame took; outside a
// frame they are the present ones, mapped to world through the last frame's matrices.
#include <HL/hl.h>

#include <cmath>

#include "../core/DeviceModel.h"
#include "../hd/SimDevice.h"
#include "CacheValues.h"
#include "Context.h"
#include "Enumerants.h"

using namespace omnisim;

namespace {

struct QueryState {
    HapticSnapshot values;
    FrameView view;
};

// Inside a frame, hlBeginFrame's snapshot; outside, the present state, read under one lock
// with the view that maps it.
QueryState queryState(const HlContext& ctx) {
    if (ctx.inFrame) return {ctx.snapshot, ctx.frameView};
    SimState& s = sim();
    std::lock_guard<std::mutex> lock(s.mutex);
    const FrameView view = queryViewLocked(ctx, s);
    return {hapticSnapshotLocked(s, view), view};
}

// World length of one workspace millimetre (the chains in use scale uniformly).
double worldPerMillimetre(const FrameView& view) {
    return std::cbrt(std::fabs(view.workspaceToWorld.linearDeterminant()));
}

int contextDoubles(const HlContext& ctx, HLenum pname, HLdouble* out) {
    const TransformState& t = ctx.attrib.transform;
    auto copy = [out](const double* v, int n) {
        for (int i = 0; i < n; ++i) out[i] = v[i];
        return n;
    };
    if (pname == HL_MODELVIEW_MATRIX) return copy(t.modelview.m, 16);
    if (pname == HL_VIEWTOUCH_MATRIX) return copy(t.viewTouch.m, 16);
    if (pname == HL_TOUCHWORKSPACE_MATRIX) return copy(t.touchWorkspace.m, 16);
    if (pname == HL_WORKSPACE) {
        copy(t.workspace.min, 3);
        for (int i = 0; i < 3; ++i) out[3 + i] = t.workspace.max[i];
        return 6;
    }
    if (pname == HL_MAX_WORKSPACE_DIMS) return copy(DeviceModel::maxWorkspace, 6);
    if (pname == HL_EVENT_MOTION_LINEAR_TOLERANCE) return out[0] = ctx.attrib.events.motionLinearTolerance, 1;
    if (pname == HL_EVENT_MOTION_ANGULAR_TOLERANCE) return out[0] = ctx.attrib.events.motionAngularTolerance, 1;
    return 0;
}

// The sphere that the proxy can reach before the next frame: the simulated device does
// not move more than this between two frames at normal speeds.
constexpr double goldenRadiusMm = 25.0;

}  // namespace

extern "C" {

HLAPI void HLAPIENTRY hlGetDoublev(HLenum pname, HLdouble* params) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (!params) {
        raise(HL_INVALID_VALUE);
        return;
    }
    if (contextDoubles(*ctx, pname, params)) return;
    if (!isEnumerant(pname)) {
        raise(HL_INVALID_ENUM);
        return;
    }
    QueryState q = queryState(*ctx);
    if (hapticDoubles(q.values, pname, params)) return;
    if (pname == HL_GOLDEN_POSITION) {
        q.values.proxyWorld.to(params);
    } else if (pname == HL_GOLDEN_RADIUS) {
        params[0] = goldenRadiusMm * worldPerMillimetre(q.view);
    } else if (pname == HL_DEPTH_OF_PENETRATION) {
        params[0] = q.values.penetration * worldPerMillimetre(q.view);
    } else {
        raise(HL_INVALID_ENUM);
    }
}

HLAPI void HLAPIENTRY hlGetBooleanv(HLenum pname, HLboolean* params) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (!params) {
        raise(HL_INVALID_VALUE);
        return;
    }
    if (pname == HL_PROXY_RESOLUTION || pname == HL_USE_GL_MODELVIEW || pname == HL_HAPTIC_CAMERA_VIEW ||
        pname == HL_ADAPTIVE_VIEWPORT) {
        params[0] = hlIsEnabled(pname);
        return;
    }
    if (!isEnumerant(pname) || !hapticBooleans(queryState(*ctx).values, pname, params)) raise(HL_INVALID_ENUM);
}

HLAPI void HLAPIENTRY hlGetIntegerv(HLenum pname, HLint* params) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (!params) {
        raise(HL_INVALID_VALUE);
        return;
    }
    HLboolean b;
    if (isEnumerant(pname) && hapticBooleans(queryState(*ctx).values, pname, &b)) {
        params[0] = b;
        return;
    }
    raise(HL_INVALID_ENUM);
}

HLAPI void HLAPIENTRY hlProxydv(HLenum pname, const HLdouble* params) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (pname != HL_PROXY_POSITION) {
        raise(HL_INVALID_ENUM);
        return;
    }
    if (!params) {
        raise(HL_INVALID_VALUE);
        return;
    }
    SimState& s = sim();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.proxy = queryViewLocked(*ctx, s).worldToWorkspace.transformPoint(Vec3::from(params));
    s.proxyValid = true;
    s.proxyOverride = true;
}

}  // extern "C"
