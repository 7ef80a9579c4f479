/*
 * Draws a small haptic scene through OpenGL and HL and records the events that come back.
 * openWindow makes the GL context, reshape then sets the camera and fits the device workspace to
 * its frustum, and Session::start opens the device and registers the callback. Each render
 * describes the shapes between hlBeginFrame and hlEndFrame, and hlCheckEvents then hands the
 * events to the session's list. The GL calls need the window first, and the workspace fit reads
 * the projection that reshape has just set.
 */
#include "GlScene.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <OmniSim/OmniSim.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace glscene {

namespace {

// Set only once the window and its GL state are complete. Later calls to openWindow return at
// once, whatever size they ask for.
bool windowOpen = false;
// The distance at which a 40 degree view is 2 units high: 1 / tan(20°) is about 2.747. reshape
// uses it as the near distance and puts the eye one unit further out, so the near plane lies at z
// = 1 and the far plane at z = -1.
const double nearDistance = 1.0 / std::tan(20.0 * M_PI / 180.0);

void drawPlaneQuad(float z) {
    glPushAttrib(GL_ENABLE_BIT);
    // GL_ENABLE_BIT saves the enable flag but not the factor and units set here, which stay after
    // the pop and matter only while the offset is enabled.
    glPolygonOffset(1.0, 1.0);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glBegin(GL_QUADS);
    glVertex3f(-5, -5, z);
    glVertex3f(5, -5, z);
    glVertex3f(5, 5, z);
    glVertex3f(-5, 5, z);
    glEnd();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPopAttrib();
}

// The userdata is the Session passed at registration, so that object must stay alive at the same
// address while events can arrive. The proxy position comes from the event's cache, not from a
// later state.
void record(HLenum event, HLuint object, HLenum, HLcache* cache, void* userdata) {
    Event e{event, object, {0, 0, 0}};
    hlCacheGetDoublev(cache, HL_PROXY_POSITION, e.proxy);
    static_cast<Session*>(userdata)->events.push_back(e);
}

void fitWorkspace() {
    double projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    hlMatrixMode(HL_TOUCHWORKSPACE);
    hlLoadIdentity();
    // Frustum corners in view coordinates (the clip cube unprojected) and their bounding box.
    double mn[3] = {1e30, 1e30, 1e30}, mx[3] = {-1e30, -1e30, -1e30};
    // With an identity model view, the unprojection stops at view coordinates, so the fit depends
    // on the projection alone and not on where the camera stands.
    double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GLint vp[4] = {0, 0, 2, 2};
    for (int i = 0; i < 8; ++i) {
        double c[3];
        // The three bits of i choose the corner: i = 5 gives x = 2, y = 0 and depth 1, the lower
        // right corner on the far plane of the 2 by 2 viewport.
        gluUnProject(i & 1 ? 2 : 0, i & 2 ? 2 : 0, i & 4 ? 1 : 0, identity, projection, vp, &c[0], &c[1], &c[2]);
        for (int k = 0; k < 3; ++k) mn[k] = std::fmin(mn[k], c[k]), mx[k] = std::fmax(mx[k], c[k]);
    }
    double w[6];
    hlGetDoublev(HL_WORKSPACE, w);
    double b[3], ws[3], bc[3], wc[3];
    for (int k = 0; k < 3; ++k) {
        b[k] = mx[k] - mn[k];
        // The workspace comes as three minimums followed by three maximums.
        ws[k] = w[3 + k] - w[k];
        bc[k] = (mx[k] + mn[k]) / 2;
        wc[k] = (w[3 + k] + w[k]) / 2;
    }
    // One scale for all axes keeps shapes undistorted. It is the mean of the larger of the x and y
    // ratios and the z ratio: 0.02, 0.03 and 0.01 give (0.03 + 0.01) / 2 = 0.02 view units per
    // workspace mm.
    double s = (std::fmax(b[0] / ws[0], b[1] / ws[1]) + b[2] / ws[2]) / 2;
    // touch -> workspace: wc + (t - c) / s
    double m[16] = {1 / s, 0, 0, 0, 0, 1 / s, 0, 0, 0, 0, 1 / s, 0,
                    wc[0] - bc[0] / s, wc[1] - bc[1] / s, wc[2] - bc[2] / s, 1};
    // The matrix is stored by columns, with the translation in the last four values. The centre of
    // the frustum box lands on the centre of the workspace.
    hlMultMatrixd(m);
}

}  // namespace

bool openWindow(int width, int height) {
    if (windowOpen) return true;
    // glutInit ends the process when it cannot open a display, so this has to be tested first for
    // the caller to be able to skip.
    if (!std::getenv("DISPLAY")) return false;
    int argc = 1;
    char name[] = "omnisim-test";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    glutCreateWindow("omnisim test");
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    windowOpen = true;
    return true;
}

void reshape(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40, double(width) / height, nearDistance, nearDistance + 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, nearDistance + 1, 0, 0, 0, 0, 1, 0);
    double mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    double p[3];
    // Finds the world point at the window's lower left on the near plane. At 640 by 480 that is
    // about (-1.33, -1), so the camera moves to (1.33, -1) and the world origin comes to the upper
    // left of the view.
    gluUnProject(0, 0, 0, mv, pr, vp, &p[0], &p[1], &p[2]);
    glLoadIdentity();
    gluLookAt(-p[0], p[1], nearDistance + 1, -p[0], p[1], 0, 0, 1, 0);
    fitWorkspace();
}

bool Session::start() {
    HHD device = hdInitDevice(HD_DEFAULT_DEVICE);
    if (hdGetError().errorCode != HD_SUCCESS) return false;
    HHLRC context = hlCreateContext(device);
    // The HL calls that follow act on the current context, so none of them may move above this
    // line.
    hlMakeCurrent(context);
    hlEnable(HL_HAPTIC_CAMERA_VIEW);
    hlTouchableFace(HL_FRONT);
    frontPlane = hlGenShapes(1);
    backPlane = hlGenShapes(1);
    hlEventd(HL_EVENT_MOTION_LINEAR_TOLERANCE, 5.0);
    hlEventd(HL_EVENT_MOTION_ANGULAR_TOLERANCE, 5.0);
    // HL_CLIENT_THREAD makes the callbacks run inside hlCheckEvents on the calling thread, so the
    // event list needs no lock.
    for (HLenum e : {HL_EVENT_2BUTTONDOWN, HL_EVENT_2BUTTONUP, HL_EVENT_1BUTTONUP, HL_EVENT_1BUTTONDOWN,
                     HL_EVENT_TOUCH, HL_EVENT_UNTOUCH, HL_EVENT_MOTION})
        hlAddEventCallback(e, HL_OBJECT_ANY, HL_CLIENT_THREAD, record, this);
    return true;
}

void Session::render(const Scene& scene) {
    hlBeginFrame();
    if (scene.planes) {
        // Saves touch and material settings so that those of the planes do not carry over to the
        // nodes and edges.
        hlPushAttrib(HL_TOUCH_BIT | HL_MATERIAL_BIT);
        hlBeginShape(HL_SHAPE_FEEDBACK_BUFFER, frontPlane);
        hlMaterialf(HL_FRONT_AND_BACK, HL_STIFFNESS, 1.0);
        hlMaterialf(HL_FRONT, HL_POPTHROUGH, 0);
        hlMaterialf(HL_FRONT, HL_STATIC_FRICTION, 0);
        hlMaterialf(HL_FRONT, HL_DYNAMIC_FRICTION, 0);
        hlTouchModel(HL_CONTACT);
        hlTouchableFace(HL_FRONT);
        // The two planes lie at -0.005 and +0.005, one touchable from each side, so they hold the
        // proxy in a thin slab around z = 0.
        drawPlaneQuad(-0.005f);
        hlEndShape();
        hlBeginShape(HL_SHAPE_FEEDBACK_BUFFER, backPlane);
        // No touch model is set for this plane: HL_CONTACT still holds from the front plane.
        hlMaterialf(HL_BACK, HL_STIFFNESS, 1.0);
        hlTouchableFace(HL_BACK);
        drawPlaneQuad(0.005f);
        hlEndShape();
        hlPopAttrib();
    }
    for (const Node& n : scene.nodes) {
        // Only the hint is restored by the pop. The touch model, snap distance and materials of a
        // node stay current for the shapes after it.
        hlPushAttrib(HL_HINT_BIT);
        hlHinti(HL_SHAPE_FEEDBACK_BUFFER_VERTICES, 3);
        hlBeginShape(HL_SHAPE_FEEDBACK_BUFFER, n.id);
        hlTouchModel(HL_CONSTRAINT);
        hlTouchModelf(HL_SNAP_DISTANCE, 4.0);
        hlMaterialf(HL_FRONT_AND_BACK, HL_STIFFNESS, 1.0);
        hlMaterialf(HL_FRONT_AND_BACK, HL_DAMPING, 0);
        hlMaterialf(HL_FRONT_AND_BACK, HL_STATIC_FRICTION, 0);
        hlMaterialf(HL_FRONT_AND_BACK, HL_DYNAMIC_FRICTION, 0);
        glBegin(GL_POINTS);
        glVertex3d(n.x, n.y, 0);
        glEnd();
        hlEndShape();
        hlPopAttrib();
    }
    for (const Edge& e : scene.edges) {
        hlPushAttrib(HL_HINT_BIT | HL_MATERIAL_BIT);
        // The hint sets the feedback buffer at four floats a vertex, and a segment takes seven.
        // The default of 2 gives 8 floats, enough for one segment; two segments need 14 and so a
        // hint of 4.
        hlHinti(HL_SHAPE_FEEDBACK_BUFFER_VERTICES, e.vertexHint);
        hlBeginShape(HL_SHAPE_FEEDBACK_BUFFER, e.id);
        hlTouchModel(HL_CONSTRAINT);
        hlTouchModelf(HL_SNAP_DISTANCE, static_cast<float>(e.snap));
        hlMaterialf(HL_FRONT_AND_BACK, HL_STIFFNESS, 1.0);
        // An edge with zero static friction sets nothing and takes the value that is current, such
        // as the 0 left by a node.
        if (e.staticFriction > 0) hlMaterialf(HL_FRONT_AND_BACK, HL_STATIC_FRICTION, e.staticFriction);
        glLineWidth(1.0);
        glBegin(GL_LINES);
        for (const Segment& s : e.segments) {
            glVertex3d(s.x0, s.y0, 0);
            glVertex3d(s.x1, s.y1, 0);
        }
        glEnd();
        hlEndShape();
        hlPopAttrib();
    }
    // The clock covers hlEndFrame alone, not the drawing of the shapes above.
    auto start = std::chrono::steady_clock::now();
    hlEndFrame();
    endFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Session::frames(const Scene& scene, int n) {
    for (int i = 0; i < n; ++i) {
        render(scene);
        // Events reach the list only here; render on its own delivers none.
        hlCheckEvents();
    }
}

std::vector<Event> Session::take() {
    std::vector<Event> e;
    // The swap leaves the list empty, so each call returns only what arrived since the last one.
    e.swap(events);
    return e;
}

void worldToWorkspace(const double world[3], double ws[3]) {
    double m[16];
    // Without frame matrices the output is left untouched, so a caller must have rendered a frame
    // first.
    if (!omniSimGetFrameMatrices(nullptr, nullptr, nullptr, m)) return;
    for (int r = 0; r < 3; ++r) ws[r] = m[r] * world[0] + m[4 + r] * world[1] + m[8 + r] * world[2] + m[12 + r];
}

}  // namespace glscene
