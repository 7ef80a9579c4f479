// Contexts, capabilities, errors and strings.
#include <HL/hl.h>

#include "../hd/SimDevice.h"
#include "Context.h"
#include "Enumerants.h"

using namespace omnisim;

namespace {

// Returns a pointer into the context, so setting and reading a capability share one lookup; null
// means the name is not a capability.
bool* capability(HlContext& ctx, HLenum cap) {
    if (cap == HL_PROXY_RESOLUTION) return &ctx.proxyResolution;
    if (cap == HL_USE_GL_MODELVIEW) return &ctx.useGLModelview;
    if (cap == HL_HAPTIC_CAMERA_VIEW) return &ctx.attrib.transform.hapticCameraView;
    if (cap == HL_ADAPTIVE_VIEWPORT) return &ctx.attrib.transform.adaptiveViewport;
    return nullptr;
}

void setCapability(HLenum cap, bool on) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    bool* c = capability(*ctx, cap);
    if (!c) {
        raise(HL_INVALID_ENUM);
        return;
    }
    *c = on;
    // Turning proxy resolution on also drops the proxy override. That flag lives in the shared
    // simulator state, not in the context, hence the lock; turning it off leaves the override
    // alone.
    if (cap == HL_PROXY_RESOLUTION && on) {
        SimState& s = sim();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.proxyOverride = false;
    }
}

}  // namespace

extern "C" {

// Only the one simulated device is accepted, and only once it is initialised.
HLAPI HHLRC HLAPIENTRY hlCreateContext(HHD hHD) {
    if (!hdSimIsInitialized() || hHD != hdSimDeviceHandle()) {
        raise(HL_INVALID_VALUE);
        return nullptr;
    }
    HlContext* ctx = new HlContext();
    ctx->device = hHD;
    {
        SimState& s = sim();
        std::lock_guard<std::mutex> lock(s.mutex);
        // Registration is what lets hlMakeCurrent and hlDeleteContext recognise the handle later.
        s.liveContexts.insert(ctx);
    }
    contextCreated();
    return ctx;
}

HLAPI void HLAPIENTRY hlDeleteContext(HHLRC hHLRC) {
    HlContext* ctx = static_cast<HlContext*>(hHLRC);
    {
        SimState& s = sim();
        std::lock_guard<std::mutex> lock(s.mutex);
        // The erase both tests the handle and unregisters it, so a second delete of the same
        // handle ends here with HL_INVALID_VALUE, before its memory is touched.
        if (!ctx || !s.liveContexts.erase(ctx)) {
            raise(HL_INVALID_VALUE);
            return;
        }
        // Effects of the context stop with it.
        for (const auto& e : ctx->effects)
            if (e.second.active) s.effects.erase(e.first);
    }
    // The thread's current pointer is cleared before the delete so that it does not dangle.
    if (currentContextQuietly() == ctx) setCurrentContext(nullptr);
    delete ctx;
    contextDeleted();
}

HLAPI void HLAPIENTRY hlMakeCurrent(HHLRC hHLRC) {
    // A null handle skips the check and leaves the thread without a current context.
    if (hHLRC) {
        SimState& s = sim();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.liveContexts.count(hHLRC)) {
            raise(HL_INVALID_VALUE);
            return;
        }
    }
    setCurrentContext(static_cast<HlContext*>(hHLRC));
}

HLAPI HHLRC HLAPIENTRY hlGetCurrentContext(void) { return currentContextQuietly(); }

HLAPI HHD HLAPIENTRY hlGetCurrentDevice(void) {
    // Having no context is a normal answer here, so no error is raised.
    HlContext* ctx = currentContextQuietly();
    return ctx ? ctx->device : HD_INVALID_HANDLE;
}

HLAPI void HLAPIENTRY hlContextDevice(HHD hHD) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (!hdSimIsInitialized() || hHD != hdSimDeviceHandle()) {
        raise(HL_INVALID_VALUE);
        return;
    }
    ctx->device = hHD;
}

HLAPI void HLAPIENTRY hlEnable(HLenum cap) { setCapability(cap, true); }
HLAPI void HLAPIENTRY hlDisable(HLenum cap) { setCapability(cap, false); }

HLAPI HLboolean HLAPIENTRY hlIsEnabled(HLenum cap) {
    HlContext* ctx = currentContext();
    if (!ctx) return HL_FALSE;
    bool* c = capability(*ctx, cap);
    if (!c) {
        raise(HL_INVALID_ENUM);
        return HL_FALSE;
    }
    return *c ? HL_TRUE : HL_FALSE;
}

HLAPI HLerror HLAPIENTRY hlGetError(void) {
    QueuedError e;
    // Each call removes one queued error; callers repeat until HL_NO_ERROR comes back.
    if (sim().errors.pop(e)) return HLerror{e.code, e.info};
    return HLerror{HL_NO_ERROR, HDErrorInfo{HD_SUCCESS, 0, hdSimDeviceHandle()}};
}

HLAPI const HLubyte* HLAPIENTRY hlGetString(HLenum name) {
    if (name == HL_VENDOR) return reinterpret_cast<const HLubyte*>("Veltra simulated devices");
    if (name == HL_VERSION) return reinterpret_cast<const HLubyte*>("3.30.0");
    raise(HL_INVALID_ENUM);
    return nullptr;
}

}  // extern "C"
