#include "FeedbackCapture.h"

#include <GL/glu.h>

#include <algorithm>
#include <new>

#include "../core/FeedbackParser.h"

namespace omnisim {

bool hapticCameraProjection(const FrameView& view, const Workspace& ws, Matrix4& out) {
    Matrix4 viewToWorkspace = view.touchWorkspace * view.viewTouch;
    Matrix4 workspaceToView;
    if (!invert(viewToWorkspace, workspaceToView)) return false;
    Bounds box;
    for (int i = 0; i < 8; ++i) {
        Vec3 corner(i & 1 ? ws.max[0] : ws.min[0], i & 2 ? ws.max[1] : ws.min[1],
                    i & 4 ? ws.max[2] : ws.min[2]);
        box.add(workspaceToView.transformPoint(corner));
    }
    Vec3 size = box.max - box.min;
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) return false;
    // A margin, so that geometry on the workspace's boundary is not clipped away.
    Vec3 margin = size * 0.05;
    Vec3 lo = box.min - margin, hi = box.max + margin;
    // View space looks down -z: near and far are distances along -z.
    out = Matrix4::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z, -lo.z);
    return true;
}

namespace {

bool sameWorkspace(const Workspace& a, const Workspace& b) {
    for (int i = 0; i < 3; ++i)
        if (a.min[i] != b.min[i] || a.max[i] != b.max[i]) return false;
    return true;
}

// The part of the workspace the haptic camera takes in: all of it, or under the reading
// that HL saves work, a cube around the proxy as hlBeginFrame found it.
Workspace cameraVolume(const HlContext& ctx) {
    if (!readings().cameraAroundProxy) return ctx.attrib.transform.workspace;
    Workspace around;
    const Vec3& p = ctx.snapshot.proxyWorkspace;
    const double centre[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i) {
        around.min[i] = centre[i] - cameraViewRadius;
        around.max[i] = centre[i] + cameraViewRadius;
    }
    return around;
}

// The frame's view and proxy are fixed from hlBeginFrame on, so the camera only changes
// with the workspace.
bool frameHapticCamera(HlContext& ctx) {
    HlContext::HapticCamera& camera = ctx.hapticCamera;
    const Workspace workspace = cameraVolume(ctx);
    if (!camera.known || !sameWorkspace(camera.workspace, workspace)) {
        camera.known = true;
        camera.workspace = workspace;
        camera.usable = hapticCameraProjection(ctx.frameView, workspace, camera.projection);
    }
    return camera.usable;
}

}  // namespace

void beginCapture(HlContext& ctx, HLuint id, bool discard) {
    ShapeCapture& c = ctx.shape;
    c.active = true;
    c.discard = discard;
    c.id = id;
    c.projectionReplaced = false;

    glGetDoublev(GL_PROJECTION_MATRIX, c.projection.m);
    glGetIntegerv(GL_VIEWPORT, c.viewport);
    GLint frontFace = GL_CCW;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    c.frontFaceCcw = frontFace != GL_CW;

    if (ctx.attrib.transform.hapticCameraView && frameHapticCamera(ctx)) {
        const Matrix4& camera = ctx.hapticCamera.projection;
        c.savedProjection = c.projection;
        glGetIntegerv(GL_MATRIX_MODE, &c.savedMatrixMode);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(camera.m);
        glMatrixMode(c.savedMatrixMode);
        c.projection = camera;
        c.projectionReplaced = true;
    }

    c.floatsPerVertex = readings().feedbackFloatsPerVertex;
    int floats = feedbackBufferFloats(ctx.attrib.hint.feedbackBufferVertices, c.floatsPerVertex);
    try {
        c.buffer.resize(static_cast<size_t>(std::max(floats, 1)));
    } catch (const std::bad_alloc&) {
        raise(HL_OUT_OF_MEMORY);
        c.discard = true;
        return;
    }
    glFeedbackBuffer(floats, GL_3D, c.buffer.data());
    glRenderMode(GL_FEEDBACK);
    c.feedback = true;
}

namespace {

// Leaves feedback mode; the number of values written, or -1 when the buffer overflowed.
GLint leaveFeedback(ShapeCapture& c) {
    GLint n = 0;
    if (c.feedback) {
        n = glRenderMode(GL_RENDER);
        c.feedback = false;
    }
    if (c.projectionReplaced) {
        GLint mode = GL_MODELVIEW;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(c.savedProjection.m);
        glMatrixMode(mode);
        c.projectionReplaced = false;
    }
    c.active = false;
    return n;
}

ShapeProperties currentProperties(const AttribState& a) {
    ShapeProperties p;
    p.touchModel = a.touch.touchModel;
    p.snapDistance = a.touch.snapDistance;
    p.touchableFace = a.touch.touchableFace;
    p.front = a.material.front;
    p.back = a.material.back;
    return p;
}

}  // namespace

void endCapture(HlContext& ctx, FrameShapes& frame) {
    ShapeCapture& c = ctx.shape;
    GLint n = leaveFeedback(c);
    if (c.discard) return;

    // The slot holds what an earlier frame left there: every field is set anew. Its
    // workspace geometry is worked out at hlEndFrame.
    CapturedShape& out = frame.slotFor(c.id);
    out.id = c.id;
    out.properties = currentProperties(ctx.attrib);
    out.feedbackBufferFloats =
        static_cast<int>(feedbackBufferFloats(ctx.attrib.hint.feedbackBufferVertices, c.floatsPerVertex));
    out.feedbackOverflow = n < 0;
    out.feedbackValues = 0;
    if (n < 0) {
        // Like the vendor's library: a shape whose primitives did not fit has no geometry.
        out.world.clear();
        return;
    }
    out.feedbackValues = n;

    // Window coordinates go back through the frame's world -> view transform (not the
    // modelview the shape was drawn with), so the geometry comes out in world coordinates.
    const Matrix4& modelview = ctx.frameView.modelview;
    const Matrix4 projection = c.projection;
    GLint viewport[4] = {c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]};
    auto unproject = [&](const Vec3& w, Vec3& world) {
        return gluUnProject(w.x, w.y, w.z, modelview.m, projection.m, viewport, &world.x, &world.y,
                            &world.z) == GL_TRUE;
    };
    parseFeedback3D(c.buffer.data(), n, unproject, c.frontFaceCcw, out.world);
}

void abortCapture(HlContext& ctx) { leaveFeedback(ctx.shape); }

}  // namespace omnisim
