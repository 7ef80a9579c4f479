/*
 * Tracks which context the calling thread works on and derives the mapping between world and
 * workspace from its matrices. The pointer is thread-local, so making a context current affects
 * one thread only, and the view functions take the context as an argument instead of reading that
 * pointer.
 */
#include "Context.h"

namespace omnisim {

namespace {
thread_local HlContext* current = nullptr;
}

HlContext* currentContextQuietly() { return current; }

HlContext* currentContext() {
    if (!current) raise(HL_INVALID_OPERATION);
    return current;
}

void setCurrentContext(HlContext* ctx) { current = ctx; }

Matrix4& currentMatrix(HlContext& ctx) {
    TransformState& t = ctx.attrib.transform;
    switch (t.matrixMode) {
    case MatrixMode::ViewTouch: return t.viewTouch;
    case MatrixMode::TouchWorkspace: return t.touchWorkspace;
    case MatrixMode::Modelview: break;
    }
    return t.modelview;
}

FrameView currentView(const HlContext& ctx) {
    FrameView v;
    const TransformState& t = ctx.attrib.transform;
    // Without a GL context the reads leave the identity and an empty viewport.
    if (ctx.useGLModelview)
        glGetDoublev(GL_MODELVIEW_MATRIX, v.modelview.m);
    else
        v.modelview = t.modelview;
    glGetDoublev(GL_PROJECTION_MATRIX, v.projection.m);
    glGetIntegerv(GL_VIEWPORT, v.viewport);
    v.viewTouch = t.viewTouch;
    v.touchWorkspace = t.touchWorkspace;
    // The rightmost factor applies first: modelview, then viewTouch, then touchWorkspace.
    v.worldToWorkspace = t.touchWorkspace * t.viewTouch * v.modelview;
    invert(v.worldToWorkspace, v.workspaceToWorld);
    v.valid = true;
    return v;
}

FrameView queryViewLocked(const HlContext& ctx, const SimState& s) {
    // A frame's queries keep using its stored view, even if matrices change meanwhile.
    if (ctx.inFrame) return ctx.frameView;
    return s.view.valid ? s.view : currentView(ctx);
}

}  // namespace omnisim
