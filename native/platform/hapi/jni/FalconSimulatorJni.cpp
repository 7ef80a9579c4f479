// The natives of veltra.sim.FalconSimulator: the simulated Falcon's control
// interface for Java, plus a look-up of top-level X windows by title.
#include <FalconSim/FalconSim.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <jni.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int valuesPerEffect = 6;

// A failed allocation returns null with Java's OutOfMemoryError pending, and the copy is skipped
// because the array does not exist. With n = 0 the result is an empty array, not null, so the
// natives below can keep null for "no answer".
jdoubleArray toJavaArray(JNIEnv* env, const double* values, jsize n)
{
    jdoubleArray array = env->NewDoubleArray(n);
    if (array != nullptr)
        env->SetDoubleArrayRegion(array, 0, n, values);
    return array;
}

// The window with this title among the window and its descendants down to the depth, or 0.
Window findWindowTitled(Display* display, Window window, const std::string& title, int depth)
{
    // The comparison is exact, case included. XFetchName allocates the name, so it is freed before
    // either way out.
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name != nullptr) {
        const bool same = title == name;
        XFree(name);
        if (same)
            return window;
    }
    // The window's own title has been checked by now, so depth 0 still tests one window. Depth 2
    // from the root covers the root, its children and its grandchildren.
    if (depth == 0)
        return 0;
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    // The search goes depth first in the order XQueryTree lists the children, and the first match
    // wins. The loop ends through its condition instead of returning, so that the child list is
    // still freed below.
    for (unsigned int i = 0; i < count && found == 0; ++i)
        found = findWindowTitled(display, children[i], title, depth - 1);
    if (children)
        XFree(children);
    return found;
}

// Copies the characters out, so that the JVM's buffer can be released before returning. If the JVM
// cannot supply the characters, the result is empty and a Java exception is pending.
std::string javaString(JNIEnv* env, jstring text)
{
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr)
        return std::string();
    std::string s(chars);
    env->ReleaseStringUTFChars(text, chars);
    return s;
}

} // namespace

extern "C" {

// The stored position is the one clamped to the workspace, so position() may return other values
// than were passed here.
JNIEXPORT void JNICALL Java_veltra_sim_FalconSimulator_moveTo(JNIEnv*, jclass, jdouble x, jdouble y, jdouble z)
{
    falconSimSetPosition(x, y, z);
}

JNIEXPORT jdoubleArray JNICALL Java_veltra_sim_FalconSimulator_position(JNIEnv* env, jclass)
{
    double p[3];
    falconSimGetPosition(p);
    return toJavaArray(env, p, 3);
}

JNIEXPORT void JNICALL Java_veltra_sim_FalconSimulator_setButtons(JNIEnv*, jclass, jint mask)
{
    falconSimSetButtons(mask);
}

JNIEXPORT jint JNICALL Java_veltra_sim_FalconSimulator_buttons(JNIEnv*, jclass)
{
    return falconSimGetButtons();
}

JNIEXPORT jboolean JNICALL Java_veltra_sim_FalconSimulator_isRunning(JNIEnv*, jclass)
{
    return falconSimIsRunning() ? JNI_TRUE : JNI_FALSE;
}

// A running total that resetLoopStats leaves alone. To measure an interval, take the difference of
// two readings.
JNIEXPORT jlong JNICALL Java_veltra_sim_FalconSimulator_tickCount(JNIEnv*, jclass)
{
    return falconSimTickCount();
}

JNIEXPORT jlong JNICALL Java_veltra_sim_FalconSimulator_frameCount(JNIEnv*, jclass)
{
    return falconSimFrameCount();
}

// Blocks the calling Java thread until n more loops have ended, counted from this call, or until
// the time is up. Dividing by 1000.0 keeps fractions of a second: 250 ms becomes 0.25, where an
// integer division would give 0.
JNIEXPORT jboolean JNICALL Java_veltra_sim_FalconSimulator_awaitTicks(JNIEnv*, jclass, jlong n, jlong timeoutMillis)
{
    return falconSimWaitTicks(n, timeoutMillis / 1000.0) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_veltra_sim_FalconSimulator_awaitFrames(JNIEnv*, jclass, jlong n, jlong timeoutMillis)
{
    return falconSimWaitFrames(n, timeoutMillis / 1000.0) ? JNI_TRUE : JNI_FALSE;
}

// Waits for the transfers posted before this call; ones posted during the wait do not prolong it.
// Returns true at once if they have all been taken.
JNIEXPORT jboolean JNICALL Java_veltra_sim_FalconSimulator_awaitTransfersTaken(JNIEnv*, jclass, jlong timeoutMillis)
{
    return falconSimWaitTransfersTaken(timeoutMillis / 1000.0) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jlong JNICALL Java_veltra_sim_FalconSimulator_transferCount(JNIEnv*, jclass)
{
    return falconSimTransferCount();
}

JNIEXPORT jdouble JNICALL Java_veltra_sim_FalconSimulator_secondsSinceTransfer(JNIEnv*, jclass)
{
    return falconSimSecondsSinceTransfer();
}

JNIEXPORT jlong JNICALL Java_veltra_sim_FalconSimulator_addEffectCount(JNIEnv*, jclass)
{
    return falconSimAddEffectCount();
}

// Null means that no device is attached, or that it has no thread; an empty array means a device
// without active effects.
JNIEXPORT jdoubleArray JNICALL Java_veltra_sim_FalconSimulator_activeEffectValues(JNIEnv* env, jclass)
{
    std::vector<FalconSimEffect> effects(8);
    int n = falconSimActiveEffects(effects.data(), static_cast<int>(effects.size()));
    if (n < 0)
        return nullptr;
    // The count can exceed the buffer, in which case only the first entries were filled in. The
    // list may change again before the second call, so the count is capped at the new buffer size:
    // if 11 effects grow to 13 in between, 11 are returned.
    if (n > static_cast<int>(effects.size())) {
        effects.resize(n);
        n = std::min(n, falconSimActiveEffects(effects.data(), n));
        if (n < 0)
            return nullptr;
    }
    std::vector<double> values;
    for (int i = 0; i < n; ++i) {
        const FalconSimEffect& e = effects[i];
        // Each effect takes six doubles in this order, so two effects give an array of 12. The
        // Java side has to split the array by the same layout.
        values.insert(values.end(), {double(e.type), e.springConstant, e.anchor[0], e.anchor[1], e.anchor[2],
                                     double(e.shapeSize)});
    }
    return toJavaArray(env, values.data(), static_cast<jsize>(values.size()));
}

// Where the application's device says it is, as against position(), which returns what moveTo
// stored. Null without a device.
JNIEXPORT jdoubleArray JNICALL Java_veltra_sim_FalconSimulator_reportedPosition(JNIEnv* env, jclass)
{
    double p[3];
    if (!falconSimReportedPosition(p))
        return nullptr;
    return toJavaArray(env, p, 3);
}

// Null without a device, and also when the renderer of layer 0 keeps no proxy.
JNIEXPORT jdoubleArray JNICALL Java_veltra_sim_FalconSimulator_proxyPosition(JNIEnv* env, jclass)
{
    double p[3];
    if (!falconSimProxyPosition(p))
        return nullptr;
    return toJavaArray(env, p, 3);
}

JNIEXPORT jdoubleArray JNICALL Java_veltra_sim_FalconSimulator_outputForce(JNIEnv* env, jclass)
{
    double f[3];
    falconSimOutputForce(f);
    return toJavaArray(env, f, 3);
}

JNIEXPORT void JNICALL Java_veltra_sim_FalconSimulator_clearForceTrace(JNIEnv*, jclass)
{
    falconSimClearForceTrace();
}

// Flattens the trace, oldest sample first, into seven doubles per sample: time, force x y z,
// position x y z. Three samples give 21 values, and an empty trace gives an empty array.
JNIEXPORT jdoubleArray JNICALL Java_veltra_sim_FalconSimulator_forceTraceValues(JNIEnv* env, jclass)
{
    std::vector<FalconSimForceSample> samples(FALCON_SIM_TRACE_CAPACITY);
    const int n = falconSimForceTrace(samples.data(), static_cast<int>(samples.size()));
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(n) * 7);
    for (int i = 0; i < n; ++i) {
        const FalconSimForceSample& s = samples[i];
        values.insert(values.end(), {s.time, s.force[0], s.force[1], s.force[2], s.position[0], s.position[1],
                                     s.position[2]});
    }
    return toJavaArray(env, values.data(), static_cast<jsize>(values.size()));
}

JNIEXPORT jlong JNICALL Java_veltra_sim_FalconSimulator_nonFiniteForceCount(JNIEnv*, jclass)
{
    return falconSimNonFiniteForceCount();
}

JNIEXPORT jdouble JNICALL Java_veltra_sim_FalconSimulator_largestForce(JNIEnv*, jclass)
{
    return falconSimLargestForce();
}

JNIEXPORT jdouble JNICALL Java_veltra_sim_FalconSimulator_hapticsRate(JNIEnv*, jclass)
{
    return falconSimHapticsRate();
}

JNIEXPORT jdoubleArray JNICALL Java_veltra_sim_FalconSimulator_loopStatValues(JNIEnv* env, jclass)
{
    FalconSimLoopStats s;
    falconSimLoopStats(&s);
    // The values are told apart by position only, so a change of order or number must be matched
    // by the Java reader. The shortest and the nominal period are not passed on.
    const double values[] = {static_cast<double>(s.periods),
                             s.meanPeriod,
                             s.maxPeriod,
                             s.meanEvaluation,
                             s.maxEvaluation,
                             s.meanEvaluationProcessorTime,
                             s.maxEvaluationProcessorTime,
                             static_cast<double>(s.periodsWithinHalfMs)};
    return toJavaArray(env, values, 8);
}

JNIEXPORT void JNICALL Java_veltra_sim_FalconSimulator_resetLoopStats(JNIEnv*, jclass)
{
    falconSimResetLoopStats();
}

// False also when no X display can be opened, so the result alone does not tell a missing window
// from a missing display.
JNIEXPORT jboolean JNICALL Java_veltra_sim_FalconSimulator_windowExists(JNIEnv* env, jclass, jstring title)
{
    const std::string wanted = javaString(env, title);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return JNI_FALSE;
    // Top-level windows and the frames a window manager may put around them.
    const bool found = findWindowTitled(display, DefaultRootWindow(display), wanted, 2) != 0;
    XCloseDisplay(display);
    return found ? JNI_TRUE : JNI_FALSE;
}

// What a window manager sends when the user clicks a window's close button.
JNIEXPORT jboolean JNICALL Java_veltra_sim_FalconSimulator_closeWindow(JNIEnv* env, jclass, jstring title)
{
    const std::string wanted = javaString(env, title);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return JNI_FALSE;
    const Window window = findWindowTitled(display, DefaultRootWindow(display), wanted, 1);
    if (window != 0) {
        // Zeroed first, so that the fields not set below go out as zeros.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        // A close request is a WM_PROTOCOLS client message of 32-bit items whose first item is the
        // WM_DELETE_WINDOW atom. The window's owner decides what to do with it.
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the X server delivers the event to the client that created the
        // window, whatever events that client selected.
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }
    XCloseDisplay(display);
    // True says that the window was found and the request sent, not that the window has closed.
    return window != 0 ? JNI_TRUE : JNI_FALSE;
}

} // extern "C"
