// What the view tests observe inside the probe build of Pellmoor (never in the
// library the editor loads). The natives belong to the test class
// veltra.tests.view.ViewProbe; the JVM finds them here because this libPellmoor
// is loaded by the same class loader.

#include "ViewProbe.h"

#include <GL/freeglut.h>
#include <HL/hl.h>
#include <jni.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "CollectionsManager.h"
#include "DiagramView.h"
#include "LibraryRun.h"
#include "Matrix.h"
#include "PellmoorLibrary.h"
#include "ReferenceDrawing.h"
#include "ViewConversion.h"

namespace {

// Depths of the GL stacks around a draw. A draw that pops all it pushed leaves the three as they
// were; one that differs counts as unbalanced.
struct StackDepths {
    GLint attrib = 0;
    GLint modelview = 0;
    GLint projection = 0;

    bool operator!=(const StackDepths& other) const {
        return attrib != other.attrib || modelview != other.modelview || projection != other.projection;
    }
};

// Needs the GL context current on the calling thread, so the probes call it while drawing and the
// test's threads get the stored copy.
StackDepths currentStackDepths() {
    StackDepths depths;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depths.attrib);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depths.modelview);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depths.projection);
    return depths;
}

// A size handed from a test's thread to the haptics thread. There is one slot, not a queue: a
// second request before the next draw ends replaces the first.
struct Request {
    bool pending = false;
    int width = 0;
    int height = 0;
};

// Written on the haptics thread, read by the test's threads: all under `lock`.
struct Probe {
    std::mutex lock;
    long long frames = 0;
    StackDepths beforeFirstDraw;
    StackDepths beforeDraw;
    StackDepths afterLastDraw;
    long long unbalancedDraws = 0;
    long long drawsHoldingHaptics = 0;  // draws begun while the haptics thread held the Haptics monitor
    double drawSeconds = 0;
    std::chrono::steady_clock::time_point drawStarted;
    Matrix proxyTransform{};
    std::string renderer;

    // One-shot flag: the end of the next draw takes it and resets it.
    bool captureRequested = false;
    std::vector<jint> capture;  // width, height, then 0xRRGGBB rows from the top
    // A capture that also redraws the frame element by element and keeps that too.
    bool comparisonRequested = false;
    std::vector<jint> referenceCapture;

    Request reshapeCall;
    Request windowResize;

    long long reshapes = 0;
    // 80 values once filled: count, width, height, windowHeight, cursorScale and pixelSize at 0 to
    // 5, viewport at 6, modelview at 10, projection at 26, view-touch at 42, touch-workspace at
    // 58, workspace at 74. The Java side reads by position, so a new value shifts all that follow
    // it.
    std::vector<double> reshapeRecord;
};

Probe probe;

std::vector<jint> readFrame() {
    const int width = glutGet(GLUT_WINDOW_WIDTH);
    const int height = glutGet(GLUT_WINDOW_HEIGHT);
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    // Four bytes per pixel keep every row a multiple of four, so GL's default pack alignment adds
    // no padding and the index below holds for any width.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The braces make a vector of two elements; parentheses would make width copies of height.
    std::vector<jint> frame{width, height};
    frame.reserve(2 + static_cast<size_t>(width) * height);
    // GL rows run from the bottom; the test reads Java's way, from the top.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            // In a 3 by 2 window the first pixel taken is x 0, y 1, at byte (1 * 3 + 0) * 4 = 12.
            const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            // Bytes 255, 128, 0 become 0xFF8000; alpha is dropped.
            frame.push_back((p[0] << 16) | (p[1] << 8) | p[2]);
        }
    }
    return frame;
}

// Whether the calling thread (the haptics thread) holds the Haptics object's monitor.
bool hapticsMonitorHeld() {
    // A JNIEnv is valid only on its own thread, so this must run on the thread that libraryRun.env
    // belongs to.
    JNIEnv* env = libraryRun.env;
    jclass thread = env->FindClass("java/lang/Thread");
    const jmethodID holdsLock = env->GetStaticMethodID(thread, "holdsLock", "(Ljava/lang/Object;)Z");
    const bool held = env->CallStaticBooleanMethod(thread, holdsLock, libraryRun.haptics) == JNI_TRUE;
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        std::abort();
    }
    // This runs at every draw, so the local reference is released here instead of piling up until
    // control returns to Java.
    env->DeleteLocalRef(thread);
    return held;
}

void append(std::vector<double>& out, const double* values, int count) {
    out.insert(out.end(), values, values + count);
}

} // namespace

void probeDrawStart() {
    const StackDepths depths = currentStackDepths();
    // Asked before taking the probe's lock, so the test's threads do not wait on a call into the
    // JVM.
    const bool holdingHaptics = hapticsMonitorHeld();
    std::lock_guard<std::mutex> guard(probe.lock);
    // frames goes up only when a draw ends, so this holds for the first draw alone and keeps its
    // depths as the baseline. The renderer's name is fetched here because glGetString needs the
    // current context.
    if (probe.frames == 0) {
        probe.beforeFirstDraw = depths;
        probe.renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    }
    probe.beforeDraw = depths;
    if (holdingHaptics) ++probe.drawsHoldingHaptics;
    probe.drawStarted = std::chrono::steady_clock::now();
}

// Works in three steps: measure, then store the results and take the requests under the lock, then
// serve the requests. Reading back and redrawing run unlocked because they are slow, and the
// reshape runs unlocked because probeReshape takes the same mutex, which is not recursive.
void probeDrawEnd() {
    const StackDepths depths = currentStackDepths();
    Matrix proxy;
    hlGetDoublev(HL_PROXY_TRANSFORM, proxy.data());
    Request reshapeCall;
    Request windowResize;
    bool capture;
    bool comparison;
    {
        std::lock_guard<std::mutex> guard(probe.lock);
        probe.drawSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - probe.drawStarted).count();
        // Rises before a requested capture is stored, so a higher count does not mean the capture
        // is ready; wait for the capture to be non-null.
        probe.frames++;
        probe.afterLastDraw = depths;
        if (depths != probe.beforeDraw) probe.unbalancedDraws++;
        probe.proxyTransform = proxy;
        capture = probe.captureRequested;
        // Reset in the same locked section that reads it, so a request made after this point stays
        // set for the next frame.
        probe.captureRequested = false;
        comparison = probe.comparisonRequested;
        probe.comparisonRequested = false;
        reshapeCall = probe.reshapeCall;
        probe.reshapeCall.pending = false;
        windowResize = probe.windowResize;
        probe.windowResize.pending = false;
    }
    if (capture || comparison) {
        // Must come before the reference drawing, which clears the buffer.
        std::vector<jint> frame = readFrame();
        std::vector<jint> reference;
        if (comparison) {
            drawDiagramElementByElement(*library.view);
            reference = readFrame();
        }
        std::lock_guard<std::mutex> guard(probe.lock);
        probe.capture = std::move(frame);
        // Empty after a plain capture, so an older reference does not remain beside a newer frame.
        probe.referenceCapture = std::move(reference);
    }
    // After the frame is complete, as GLUT would between two frames.
    if (reshapeCall.pending) reshapeCallback(reshapeCall.width, reshapeCall.height);
    // GLUT only notes the new size here and acts on it in its event processing, unlike the direct
    // callback call above.
    if (windowResize.pending) glutReshapeWindow(windowResize.width, windowResize.height);
}

// Reads the GL and HL state as it stands, so it has to be called on the rendering thread once the
// reshape has set its matrices.
void probeReshape(int width, int height) {
    Matrix modelview;
    Matrix projection;
    Matrix viewTouch;
    Matrix touchWorkspace;
    double workspace[6];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview.data());
    glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
    glGetIntegerv(GL_VIEWPORT, viewport);
    hlGetDoublev(HL_VIEWTOUCH_MATRIX, viewTouch.data());
    hlGetDoublev(HL_TOUCHWORKSPACE_MATRIX, touchWorkspace.data());
    hlGetDoublev(HL_WORKSPACE, workspace);

    std::vector<double> record;
    std::lock_guard<std::mutex> guard(probe.lock);
    probe.reshapes++;
    record.push_back(static_cast<double>(probe.reshapes));
    record.push_back(width);
    record.push_back(height);
    record.push_back(library.conversion->windowHeight);
    record.push_back(library.view->cursorScale);
    record.push_back(library.view->pixelSize);
    for (GLint v : viewport) record.push_back(v);
    append(record, modelview.data(), 16);
    append(record, projection.data(), 16);
    append(record, viewTouch.data(), 16);
    append(record, touchWorkspace.data(), 16);
    append(record, workspace, 6);
    // Only the latest reshape is kept; the leading count lets a test notice that it missed one.
    probe.reshapeRecord = std::move(record);
}

namespace {

// Returns null with a Java exception pending if the array cannot be allocated; the natives pass
// that null on, and Java sees the exception.
jintArray intArray(JNIEnv* env, const std::vector<jint>& values) {
    jintArray array = env->NewIntArray(static_cast<jsize>(values.size()));
    if (array != nullptr) env->SetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    return array;
}

jdoubleArray doubleArray(JNIEnv* env, const double* values, size_t count) {
    jdoubleArray array = env->NewDoubleArray(static_cast<jsize>(count));
    if (array != nullptr) env->SetDoubleArrayRegion(array, 0, static_cast<jsize>(count), values);
    return array;
}

// A captured frame (a member of `probe`) as a Java array; null until it was taken.
jintArray takenFrame(JNIEnv* env, const std::vector<jint>& captured) {
    std::vector<jint> frame;
    {
        std::lock_guard<std::mutex> guard(probe.lock);
        // The reference points into probe, so it is looked at only under the lock; the copy lets
        // the Java array be built after the lock is released.
        if (captured.empty()) return nullptr;
        frame = captured;
    }
    return intArray(env, frame);
}

} // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_veltra_tests_view_ViewProbe_frames(JNIEnv*, jclass) {
    std::lock_guard<std::mutex> guard(probe.lock);
    return probe.frames;
}

JNIEXPORT jlong JNICALL Java_veltra_tests_view_ViewProbe_drawsHoldingHaptics(JNIEnv*, jclass) {
    std::lock_guard<std::mutex> guard(probe.lock);
    return probe.drawsHoldingHaptics;
}

// A total over all finished draws. It is locked separately from frames, so a mean computed from
// the two calls can be off by a draw that ends in between.
JNIEXPORT jdouble JNICALL Java_veltra_tests_view_ViewProbe_drawSeconds(JNIEnv*, jclass) {
    std::lock_guard<std::mutex> guard(probe.lock);
    return probe.drawSeconds;
}

JNIEXPORT jintArray JNICALL Java_veltra_tests_view_ViewProbe_stackDepths(JNIEnv* env, jclass) {
    std::vector<jint> values;
    {
        std::lock_guard<std::mutex> guard(probe.lock);
        const StackDepths& a = probe.beforeFirstDraw;
        const StackDepths& b = probe.afterLastDraw;
        // Order: three depths before the first draw, three after the last, then the number of
        // unbalanced draws.
        values = {a.attrib, a.modelview, a.projection, b.attrib, b.modelview, b.projection,
                  static_cast<jint>(probe.unbalancedDraws)};
    }
    return intArray(env, values);
}

JNIEXPORT jstring JNICALL Java_veltra_tests_view_ViewProbe_renderer(JNIEnv* env, jclass) {
    std::string renderer;
    {
        std::lock_guard<std::mutex> guard(probe.lock);
        renderer = probe.renderer;
    }
    return env->NewStringUTF(renderer.c_str());
}

JNIEXPORT jdoubleArray JNICALL Java_veltra_tests_view_ViewProbe_proxyTransform(JNIEnv* env, jclass) {
    Matrix proxy;
    {
        std::lock_guard<std::mutex> guard(probe.lock);
        proxy = probe.proxyTransform;
    }
    return doubleArray(env, proxy.data(), proxy.size());
}

JNIEXPORT void JNICALL Java_veltra_tests_view_ViewProbe_requestCapture(JNIEnv*, jclass) {
    std::lock_guard<std::mutex> guard(probe.lock);
    // Dropping the old frame makes capture return null until the new one is stored, so a test can
    // poll for it.
    probe.capture.clear();
    probe.captureRequested = true;
}

// Both frames are stored under one lock, so once either is non-null the other belongs to the same
// draw.
JNIEXPORT void JNICALL Java_veltra_tests_view_ViewProbe_requestComparison(JNIEnv*, jclass) {
    std::lock_guard<std::mutex> guard(probe.lock);
    probe.capture.clear();
    probe.referenceCapture.clear();
    probe.comparisonRequested = true;
}

JNIEXPORT jintArray JNICALL Java_veltra_tests_view_ViewProbe_referenceCapture(JNIEnv* env, jclass) {
    return takenFrame(env, probe.referenceCapture);
}

JNIEXPORT jintArray JNICALL Java_veltra_tests_view_ViewProbe_capture(JNIEnv* env, jclass) {
    return takenFrame(env, probe.capture);
}

JNIEXPORT jdoubleArray JNICALL Java_veltra_tests_view_ViewProbe_reshapeRecord(JNIEnv* env, jclass) {
    std::vector<double> record;
    {
        std::lock_guard<std::mutex> guard(probe.lock);
        if (probe.reshapeRecord.empty()) return nullptr;
        record = probe.reshapeRecord;
    }
    return doubleArray(env, record.data(), record.size());
}

// Only leaves the request; the reshape itself runs on the haptics thread, which has the GL
// context, at the end of a draw.
JNIEXPORT void JNICALL Java_veltra_tests_view_ViewProbe_callReshape(JNIEnv*, jclass, jint width, jint height) {
    std::lock_guard<std::mutex> guard(probe.lock);
    probe.reshapeCall = {true, width, height};
}

JNIEXPORT void JNICALL Java_veltra_tests_view_ViewProbe_resizeWindow(JNIEnv*, jclass, jint width, jint height) {
    std::lock_guard<std::mutex> guard(probe.lock);
    probe.windowResize = {true, width, height};
}

} // extern "C"

