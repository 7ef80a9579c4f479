// The entry point of Tarnwell and the GLUT callbacks of its frame loop.
#include <GL/freeglut.h>
#include <GL/glu.h>

#include <csetjmp>
#include <cstdlib>

#include "CollectionsManager.h"
#include "FalconScene.h"
#include "FreedMemory.h"
#include "GlutWindow.h"
#include "JniBinding.h"
#include "ListenerChannel.h"
#include "RunGuard.h"
#include "TarnwellLibrary.h"

TarnwellLibrary library;

namespace {

RunGuard runGuard;

const StartMessages startMessages{"Falcon haptic device successfully initialized",
                                  "Failed to initialize Falcon haptic device",
                                  "Tarnwell cannot start: it is running already",
                                  "Tarnwell cannot start: another haptics library is running in this process"};

jfieldID bindHapticsField(const char* name, const char* signature, const char* message)
{
    return bindField(library.env, library.hapticsClass, name, signature, message);
}

bool isTrue(jboolean value)
{
    return value == JNI_TRUE;
}

bool startDevice()
{
    return library.scene->initDevice();
}

} // namespace

void initHapticsIds()
{
    JNIEnv* env = library.env;
    library.hapticsClass = bindHapticsClass(env, library.haptics);
    library.listenerClass = bindListenerClass(env);
    library.initFailedFieldId = bindHapticsField("initFailed", "Z", "failed to find the initFailed field id");
    library.shutdownFieldId = bindHapticsField("shutdown", "Z", "failed to find the shutdownfieldId field id");
    library.collectionsChangedFieldId =
        bindHapticsField("collectionsChanged", "Z", "failed to find the collectionsChangedFieldId field id");
    library.attractToFieldId = bindHapticsField("attractTo", "I", "failed to find the attractTo field id");
    library.pickUpFieldId = bindHapticsField("pickUp", "Z", "failed to find the pickUp field id");
    library.hapticListenerFieldId =
        bindHapticsField("hapticListener", hapticListenerSignature, "failed to find the hapticListenerThread field id");
    library.monitor = bindListenerChannel(env, library.haptics, library.hapticsClass, library.listenerClass,
                                          library.hapticListenerFieldId);
}

extern "C" JNIEXPORT jint JNICALL Java_veltra_haptics_Tarnwell_initFalcon(JNIEnv* env, jobject haptics, jint width,
                                                                          jint height)
{
    if (!runGuard.begin()) {
        refuseStart(env, haptics, "initFailed", startMessages);
        return -1;
    }
    // Every run starts from the state of a freshly loaded library.
    library = TarnwellLibrary{};
    library.env = env;
    library.haptics = haptics;
    initHapticsIds();
    // The manager keeps the address of our own argument: this frame lasts the whole run.
    library.collections = new CollectionsManager(env, &haptics, library.scale, false);
    library.collections->init();
    library.scene = new FalconScene(library.collections, &library.scale, notifyHapticListener);

    // The window is claimed before the device: while another library holds GLUT,
    // the start is refused with the device untouched.
    library.window = openGlutWindow(env, library.listenerClass, "Tarnwell", "Tarnwell Window", {width, height});
    if (!startUnderMonitor(library.monitor, library.initFailedFieldId, library.window != 0, startDevice,
                           startMessages)) {
        endRun();
        runGuard.end();
        return -1;
    }

    glutDisplayFunc(displayCallback);
    glutReshapeFunc(reshapeCallback);
    glutIdleFunc(idleCallback);

    // A shutdown frame jumps back here; glutMainLoop returns by itself only
    // when the user closed the window.
    if (setjmp(library.returnPoint) == 0) {
        glutMainLoop();
        windowClosedByUser("Tarnwell", library.window);
    }
    freeHapticResources();
    endRun();
    runGuard.end();
    passOnListenerInterrupt("Tarnwell");
    return 0;
}

// One frame. Under the Haptics monitor only the requests and one read of the
// diagram, so none is half seen and Java waits no longer than that read; then
// the rest of the frame works from what it read, with the monitor free: the
// haptic update, the buttons and the touch tracking (whose commands the Java
// listener may handle while taking the monitor), and the picture last.
void displayCallback()
{
    JNIEnv* env = library.env;
    jobject haptics = library.haptics;
    noteDisplayedFrame();
    library.monitor.enter();

    // An interrupted listener wait ends the run as a shutdown does.
    if (isTrue(env->GetBooleanField(haptics, library.shutdownFieldId)) || listenerChannel.interrupted) {
        library.monitor.notify();
        library.monitor.exitQuietly();
        // Nothing in this frame has a destructor to skip.
        std::longjmp(library.returnPoint, 1);
    }

    bool changed = false;
    if (isTrue(env->GetBooleanField(haptics, library.collectionsChangedFieldId)) || library.windowReshaped) {
        library.windowReshaped = false;
        env->SetBooleanField(haptics, library.collectionsChangedFieldId, JNI_FALSE);
        changed = true;
    }
    bool pickUp = false;
    if (isTrue(env->GetBooleanField(haptics, library.pickUpFieldId))) {
        env->SetBooleanField(haptics, library.pickUpFieldId, JNI_FALSE);
        pickUp = true;
    }
    const int attractTo = env->GetIntField(haptics, library.attractToFieldId);
    if (attractTo != 0)
        env->SetIntField(haptics, library.attractToFieldId, 0);

    FalconScene* scene = library.scene;
    scene->readDiagram();
    library.monitor.exit();

    scene->readProxy();
    if (scene->takeRequests(attractTo, pickUp) || changed)
        scene->rebuildHapticScene();
    scene->handOverEffects();

    scene->handleButtons();
    scene->flushUntouch();
    if (!scene->trackNodeTouch())
        scene->trackEdgeTouch();
    scene->trackDrag();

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
    scene->drawPicture();
    glutSwapBuffers();
}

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

void idleCallback()
{
    // GLUT skips the display callback of a window it does not see on the screen.
    if (frameMissedSinceLastIdle())
        displayCallback();
    glutPostRedisplay();
}

void freeHapticResources()
{
    library.scene->releaseDevice();
}

// The end of every run, also of one whose device failed: the scene (with its
// device), the collections and the window go, so that a later run, of this
// library or of Pellmoor, starts afresh.
void endRun()
{
    delete library.scene;
    library.scene = nullptr;
    delete library.collections;
    library.collections = nullptr;
    closeGlutWindow(library.env, library.listenerClass, library.window);
    library.window = 0;
    giveFreedMemoryBack();
}
