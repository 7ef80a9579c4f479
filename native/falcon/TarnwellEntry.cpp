// The JNI entry point of Tarnwell and its steps of the run (LibraryRun.h).
#include <GL/freeglut.h>
#include <GL/glu.h>

#include "CollectionsManager.h"
#include "FalconScene.h"
#include "LibraryRun.h"
#include "ListenerChannel.h"
#include "TarnwellLibrary.h"

TarnwellLibrary library;

namespace {

RunFields bindFields()
{
    library = TarnwellLibrary{};
    RunFields run;
    run.startFailed = bindHapticsField("initFailed", "Z", "failed to find the initFailed field id");
    run.shutdown = bindShutdownField();
    library.collectionsChangedFieldId =
        bindHapticsField("collectionsChanged", "Z", "failed to find the collectionsChangedFieldId field id");
    library.attractToFieldId = bindHapticsField("attractTo", "I", "failed to find the attractTo field id");
    library.pickUpFieldId = bindHapticsField("pickUp", "Z", "failed to find the pickUp field id");
    run.hapticListener = bindHapticListenerField();
    return run;
}

void createObjects()
{
    library.collections =
        std::make_unique<CollectionsManager>(libraryRun.env, &libraryRun.haptics, library.scale, false);
    library.collections->init();
    library.scene = std::make_unique<FalconScene>(library.collections.get(), &library.scale, notifyHapticListener);
}

bool startDevice()
{
    return library.scene->initDevice();
}

void freeHapticResources()
{
    library.scene->releaseDevice();
}

// The scene goes with its device.
void deleteObjects()
{
    library.scene.reset();
    library.collections.reset();
}

// The GL state of the frame, set at every frame before the drawing: the
// modelview matrix starts afresh at the camera each frame.
void setGlState()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLoadIdentity();
    gluLookAt(0, 0, 0.1, 0, 0, 0, 0, 1, 0);
    glEnable(GL_NORMALIZE);
}

// One frame, after the run's shutdown check under the Haptics monitor. Under
// the monitor only the requests and one read of the diagram, so none is half
// seen and Java waits no longer than that read; then the rest of the frame
// works from what it read, with the monitor free: the haptic update, the
// buttons and the touch tracking (whose commands the Java listener may handle
// while taking the monitor), and the picture last.
void frame()
{
    JNIEnv* env = libraryRun.env;
    jobject haptics = libraryRun.haptics;

    bool changed = false;
    if (readFlag(library.collectionsChangedFieldId) || library.windowReshaped) {
        library.windowReshaped = false;
        clearFlag(library.collectionsChangedFieldId);
        changed = true;
    }
    bool pickUp = false;
    if (readFlag(library.pickUpFieldId)) {
        clearFlag(library.pickUpFieldId);
        pickUp = true;
    }
    const int attractTo = env->GetIntField(haptics, library.attractToFieldId);
    if (attractTo != 0)
        env->SetIntField(haptics, library.attractToFieldId, 0);

    FalconScene* scene = library.scene.get();
    scene->readDiagram();
    libraryRun.monitor.exit();

    scene->readProxy();
    if (scene->takeRequests(attractTo, pickUp) || changed)
        scene->rebuildHapticScene();
    scene->handOverEffects();

    scene->handleButtons();
    scene->flushUntouch();
    if (!scene->trackNodeTouch())
        scene->trackEdgeTouch();
    scene->trackDrag();

    setGlState();
    scene->drawPicture();
}

const LibraryHooks tarnwell{
    "Tarnwell",
    "Tarnwell Window",
    "initFailed",
    {"Falcon haptic device successfully initialized", "Failed to initialize Falcon haptic device",
     "Tarnwell cannot start: it is running already",
     "Tarnwell cannot start: another haptics library is running in this process"},
    bindFields,
    createObjects,
    startDevice,
    freeHapticResources,
    deleteObjects,
    frame,
    reshapeCallback,
    nullptr,
};

} // namespace

void reshapeCallback(int width, int height)
{
    // A window of no height (minimised, on some systems) has no aspect ratio and
    // no scale for the conversions: keep the previous view and size until it has one.
    if (height == 0)
        return;
    library.scale.windowHeight = height;
    library.scale.windowWidth = width;
    library.windowReshaped = true;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(100.0, static_cast<double>(width) / static_cast<double>(height), 0.01, 500.0);
    glMatrixMode(GL_MODELVIEW);
}

extern "C" JNIEXPORT jint JNICALL Java_veltra_haptics_Tarnwell_initFalcon(JNIEnv* env, jobject haptics, jint width,
                                                                          jint height)
{
    return runLibrary(env, haptics, width, height, tarnwell);
}
