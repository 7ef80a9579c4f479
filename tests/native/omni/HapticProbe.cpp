// What the haptic-frame and event tests observe inside the probe build of
// Pellmoor (never in the library the editor loads). The natives belong to the
// test class veltra.tests.omni.HapticProbe; the JVM finds them here because
// this libPellmoor is loaded by the same class loader.

#include "HapticProbe.h"

#include <HL/hl.h>
#include <jni.h>

#include <chrono>
#include <mutex>

#include "HapticScene.h"
#include "PellmoorLibrary.h"

namespace {

// The scene fields the tests read, in the order of HapticProbe.scene().
// Ids are HLuint, so they travel as long; the edge mode as 'g' reports it (1 firm);
// the pull's and the carry's stages by their position in PullStage and CarryStage,
// which HapticProbe's AttractState and PickUpState list in the same order.
enum SceneField {
    lastTouchedNodeField,
    lastTouchedEdgeField,
    announcedElementField,
    lastTouchedEdgeStippleField,
    lastTouchedEdgeReleasedField,
    nodeTouchPendingField,
    edgeModeField,
    pullStageField,
    carryStageField,
    pickUpPendingField,
    skipEdgesOnceField,
    sceneFieldCount
};

// Written on the haptics thread, read by the test's threads: all under `lock`.
struct Probe {
    std::mutex lock;
    long long frames = 0;
    double renderFrameSeconds = 0;
    double endFrameSeconds = 0;
    double shapeCallSeconds = 0;
    std::chrono::steady_clock::time_point frameStarted;
    std::chrono::steady_clock::time_point endFrameStarted;
    long long edgeSkips = 0;
    long long polls = 0;
    long long singleClicks = 0;
    long long doubleClicks = 0;
    jlong scene[sceneFieldCount] = {};
};

Probe probe;

// The shape calls come twice for every element of a frame, so their times are
// summed without the lock, on the haptics thread alone, and handed over to the
// probe at the frame's end.
std::chrono::steady_clock::time_point shapeCallStarted;
double frameShapeCallSeconds = 0;

void copyScene(const HapticScene& scene, jlong* out)
{
    const TouchTracking& touches = scene.touches();
    out[lastTouchedNodeField] = touches.lastTouchedNode();
    out[lastTouchedEdgeField] = touches.lastTouchedEdge();
    out[announcedElementField] = touches.announcedElement();
    out[lastTouchedEdgeStippleField] = touches.lastTouchedEdgeStipple();
    out[lastTouchedEdgeReleasedField] = touches.lastTouchedEdgeReleased();
    out[nodeTouchPendingField] = touches.nodeTouchPending();
    out[edgeModeField] = commandValue(scene.edgeMode());
    out[pullStageField] = static_cast<jlong>(scene.pull().stage());
    out[carryStageField] = static_cast<jlong>(scene.carry().stage());
    out[pickUpPendingField] = scene.carry().pending();
    out[skipEdgesOnceField] = scene.carry().skipsEdgesNextFrame();
}

} // namespace

void probeHapticFrameStart()
{
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> hold(probe.lock);
    probe.frameStarted = now;
}

void probeShapeCallStart()
{
    shapeCallStarted = std::chrono::steady_clock::now();
}

void probeShapeCallEnd()
{
    frameShapeCallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - shapeCallStarted).count();
}

void probeEndFrameStart()
{
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> hold(probe.lock);
    probe.endFrameStarted = now;
}

void probeHapticFrameEnd()
{
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> hold(probe.lock);
    probe.renderFrameSeconds += std::chrono::duration<double>(now - probe.frameStarted).count();
    probe.endFrameSeconds += std::chrono::duration<double>(now - probe.endFrameStarted).count();
    probe.shapeCallSeconds += frameShapeCallSeconds;
    frameShapeCallSeconds = 0;
    ++probe.frames;
}

void probeEdgesSkipped()
{
    std::lock_guard<std::mutex> hold(probe.lock);
    ++probe.edgeSkips;
}

void probeClickPolled(int click)
{
    std::lock_guard<std::mutex> hold(probe.lock);
    ++probe.polls;
    if (click == 1)
        ++probe.singleClicks;
    else if (click == 2)
        ++probe.doubleClicks;
    if (library.scene != nullptr)
        copyScene(*library.scene, probe.scene);
}

extern "C" {

JNIEXPORT jlong JNICALL Java_veltra_tests_omni_HapticProbe_frames(JNIEnv*, jclass)
{
    std::lock_guard<std::mutex> hold(probe.lock);
    return probe.frames;
}

JNIEXPORT jdouble JNICALL Java_veltra_tests_omni_HapticProbe_renderFrameSeconds(JNIEnv*, jclass)
{
    std::lock_guard<std::mutex> hold(probe.lock);
    return probe.renderFrameSeconds;
}

JNIEXPORT jdouble JNICALL Java_veltra_tests_omni_HapticProbe_endFrameSeconds(JNIEnv*, jclass)
{
    std::lock_guard<std::mutex> hold(probe.lock);
    return probe.endFrameSeconds;
}

JNIEXPORT jdouble JNICALL Java_veltra_tests_omni_HapticProbe_shapeCallSeconds(JNIEnv*, jclass)
{
    std::lock_guard<std::mutex> hold(probe.lock);
    return probe.shapeCallSeconds;
}

JNIEXPORT jlong JNICALL Java_veltra_tests_omni_HapticProbe_edgeSkips(JNIEnv*, jclass)
{
    std::lock_guard<std::mutex> hold(probe.lock);
    return probe.edgeSkips;
}

JNIEXPORT jlongArray JNICALL Java_veltra_tests_omni_HapticProbe_clicks(JNIEnv* env, jclass)
{
    jlong values[3];
    {
        std::lock_guard<std::mutex> hold(probe.lock);
        values[0] = probe.polls;
        values[1] = probe.singleClicks;
        values[2] = probe.doubleClicks;
    }
    jlongArray result = env->NewLongArray(3);
    if (result != nullptr)
        env->SetLongArrayRegion(result, 0, 3, values);
    return result;
}

JNIEXPORT jlongArray JNICALL Java_veltra_tests_omni_HapticProbe_scene(JNIEnv* env, jclass)
{
    jlong values[sceneFieldCount];
    {
        std::lock_guard<std::mutex> hold(probe.lock);
        for (int i = 0; i < sceneFieldCount; ++i)
            values[i] = probe.scene[i];
    }
    jlongArray result = env->NewLongArray(sceneFieldCount);
    if (result != nullptr)
        env->SetLongArrayRegion(result, 0, sceneFieldCount, values);
    return result;
}

} // extern "C"

