// The JNI entry point of Pellmoor and the GLUT callbacks of its frame loop.
// initOmni keeps the calling Java thread (the haptics thread) until Java asks
// for a shutdown; every callback and every JNI call runs on that thread.

#include <GL/freeglut.h>
#include <HD/hd.h>
#include <HL/hl.h>
#include <jni.h>

#include <csetjmp>
#include <iostream>
#include <optional>

#include "CollectionsManager.h"
#include "HapticIdLookUps.h"
#include "ViewConversion.h"
#include "DiagramView.h"
#include "ErrorReport.h"
#include "FreedMemory.h"
#include "GlutWindow.h"
#include "HapticException.h"
#include "HapticScene.h"
#include "JniBinding.h"
#include "LibraryState.h"
#include "ListenerChannel.h"
#include "RunGuard.h"

LibraryState library;

namespace {

RunGuard runGuard;

const StartMessages startMessages{"Omni Haptic device successfully initialized",
                                  "Failed to initialize Omni Haptic device",
                                  "Pellmoor cannot start: it is running already",
                                  "Pellmoor cannot start: another haptics library is running in this process"};

jfieldID bindHapticsField(const char* name, const char* signature, const char* message)
{
    return bindField(library.env, library.hapticsClass, name, signature, message);
}

bool readFlag(jfieldID field)
{
    // A Java boolean counts as true only when it reads as 1.
    return library.env->GetBooleanField(library.haptics, field) == 1;
}

void clearFlag(jfieldID field)
{
    library.env->SetBooleanField(library.haptics, field, JNI_FALSE);
}

const char* const attractionLookUpFailed = "Display callback: Could not check the element of the attraction";

// The diagram id of the element an attraction request names, by haptic id;
// nothing when Java has removed that element meanwhile.
std::optional<int> attractionTargetDiagramId(int hapticId)
{
    HapticIdLookUps* lookUps = library.lookUps;
    if (const NodeData* node = lookUps->getNodeDataFromID(hapticId, attractionLookUpFailed))
        return node->diagramId;
    if (const EdgeData* edge = lookUps->getEdgeDataFromID(hapticId, attractionLookUpFailed))
        return edge->diagramId;
    return std::nullopt;
}

// An attraction whose target Java removed while the pull ran ends too: no
// touch could ever end it.
void endAttractionToRemovedTarget(HapticScene* scene)
{
    const std::optional<int> target = scene->attractionTarget();
    if (!target)
        return;
    HapticIdLookUps* lookUps = library.lookUps;
    if (!lookUps->isNode(*target, attractionLookUpFailed) && !lookUps->isEdge(*target, attractionLookUpFailed))
        scene->endAttractionToMissing(*target);
}

// A carried element that Java removed ends the carry: the spring lets go, and
// no drop names the element.
void endCarryOfRemovedElement(HapticScene* scene)
{
    const std::optional<int> carried = scene->carriedElement();
    if (!carried)
        return;
    const char* const failure = "Display callback: Could not check the carried element";
    HapticIdLookUps* lookUps = library.lookUps;
    if (!lookUps->isNode(*carried, failure) && !lookUps->isEdge(*carried, failure))
        scene->cancelPickUp();
}

void initHapticsIds()
{
    JNIEnv* env = library.env;
    library.hapticsClass = bindHapticsClass(env, library.haptics);
    library.listenerClass = bindListenerClass(env);

    library.newHapticIdFieldId = bindHapticsField("newHapticId", "Z", "failed to find the newHapticId field id");
    library.dumpHapticIdFieldId = bindHapticsField("dumpHapticId", "Z", "failed to find the dumpHapticId field id");
    library.hapticInitFailedFieldId =
        bindHapticsField("hapticInitFailed", "Z", "failed to find the hapticInitFailedfieldId field id");
    library.shutdownFieldId = bindHapticsField("shutdown", "Z", "failed to find the shutdownfieldId field id");
    library.attractToFieldId = bindHapticsField("attractTo", "Z", "failed to find the attractTo field id");
    library.attractToHapticIdFieldId =
        bindHapticsField("attractToHapticId", "I", "failed to find the attractToHapticId field id");
    library.pickUpFieldId = bindHapticsField("pickUp", "Z", "failed to find the pickUp field id");
    library.pickUpHapticIdFieldId = bindHapticsField("pickUpHapticId", "I", "failed to find pickUpHapticId field id");
    library.hapticListenerFieldId =
        bindHapticsField("hapticListener", hapticListenerSignature, "failed to find the hapticListenerThread field id");
    library.currentHapticIdFieldId =
        bindHapticsField("currentHapticId", "I", "failed to find the currentHapticId field");

    library.monitor = bindListenerChannel(env, library.haptics, library.hapticsClass, library.listenerClass,
                                          library.hapticListenerFieldId);
}

bool startDevice()
{
    try {
        const OmniConnection opened = library.scene->initDevice();
        library.deviceHandle = opened.deviceHandle;
        library.hapticContext = opened.hapticContext;
        return true;
    } catch (const HapticException&) {
        return false;
    }
}

void freeHapticResources()
{
    hlMakeCurrent(nullptr);
    if (library.hapticContext != nullptr)
        hlDeleteContext(library.hapticContext);
    if (library.deviceHandle != HD_INVALID_HANDLE)
        hdDisableDevice(library.deviceHandle);
    std::cout << "freeing haptic resources" << std::endl;
}

// The end of every run, also of one whose device failed: the objects and the
// window go, so that a later run, of this library or of Tarnwell, starts afresh.
void endRun()
{
    delete library.view;
    delete library.scene;
    delete library.lookUps;
    delete library.collections;
    delete library.conversion;
    library.view = nullptr;
    library.scene = nullptr;
    library.lookUps = nullptr;
    library.collections = nullptr;
    library.conversion = nullptr;
    closeGlutWindow(library.env, library.listenerClass, library.window);
    library.window = 0;
    giveFreedMemoryBack();
}

// Serves a shutdown request: acknowledges it and leaves the main loop. The
// other flags stay as Java set them.
[[noreturn]] void leaveMainLoop()
{
    library.monitor.notify();
    library.monitor.exitQuietly();
    std::longjmp(library.mainLoopExit, 1);
}

} // namespace

// One frame. Under the Haptics monitor only the requests and one read of the
// diagram, so Java never changes the diagram or the flags while they are read
// and waits no longer than that; then, with the monitor free, the haptic
// frame, the events with their commands to the listener (which may take the
// monitor while it handles them) and the clicks, all from what the frame read,
// and the picture last.
void displayCallback()
{
    JNIEnv* env = library.env;
    HapticScene* scene = library.scene;
    noteDisplayedFrame();

    library.monitor.enter();
    // An interrupted listener wait ends the run as a shutdown does.
    if (readFlag(library.shutdownFieldId) || listenerChannel.interrupted)
        leaveMainLoop();

    // A target Java removed in the same moment ends the attraction, not the editor.
    bool attractRequested = readFlag(library.attractToFieldId);
    int attractDiagramId = 0;
    if (attractRequested) {
        clearFlag(library.attractToFieldId);
        const int hapticId = env->GetIntField(library.haptics, library.attractToHapticIdFieldId);
        const std::optional<int> diagramId = attractionTargetDiagramId(hapticId);
        if (diagramId) {
            attractDiagramId = *diagramId;
            scene->setAttractTo(hapticId);
        } else {
            scene->endAttractionToMissing(hapticId);
            attractRequested = false;
        }
    } else {
        endAttractionToRemovedTarget(scene);
    }
    endCarryOfRemovedElement(scene);
    if (readFlag(library.pickUpFieldId)) {
        clearFlag(library.pickUpFieldId);
        scene->pickUp();
    }

    scene->readDiagram();

    // A release first: it names its id in currentHapticId, which the fresh id
    // would overwrite when both requests come in one frame.
    if (readFlag(library.dumpHapticIdFieldId)) {
        const jint id = env->GetIntField(library.haptics, library.currentHapticIdFieldId);
        scene->forgetShape(static_cast<HLuint>(id));
        hlDeleteShapes(static_cast<HLuint>(id), 1);
        clearFlag(library.dumpHapticIdFieldId);
        library.monitor.notify();
    }
    if (readFlag(library.newHapticIdFieldId)) {
        const HLuint id = hlGenShapes(1);
        env->SetIntField(library.haptics, library.currentHapticIdFieldId, static_cast<jint>(id));
        clearFlag(library.newHapticIdFieldId);
        library.monitor.notify();
    }
    library.monitor.exit();

    scene->renderFrame();

    // The proxy already rested on the new target: no touch event will announce it.
    if (attractRequested && scene->targetAlreadyTouched())
        notifyHapticListener('t', attractDiagramId, 0, 0, 0, 0);

    scene->beginEventCheck();
    hlCheckEvents();
    scene->endEventCheck();

    const int click = scene->pollClick();
    if (click == 1)
        scene->handleClick(false);
    else if (click == 2)
        scene->handleClick(true);

    library.view->draw();
    glutSwapBuffers();
}

void idleCallback()
{
    // GLUT skips the display callback of a window it does not see on the screen.
    if (frameMissedSinceLastIdle())
        displayCallback();
    reportHLErrors();
    glutPostRedisplay();
}

extern "C" JNIEXPORT jint JNICALL Java_veltra_haptics_Pellmoor_initOmni(JNIEnv* env, jobject haptics, jint width,
                                                                        jint height)
{
    if (!runGuard.begin()) {
        refuseStart(env, haptics, "hapticInitFailed", startMessages);
        return -1;
    }
    // Every run starts from the state of a freshly loaded library.
    library = LibraryState{};
    library.env = env;
    library.haptics = haptics;
    initHapticsIds();

    library.window = openGlutWindow(env, library.listenerClass, "Pellmoor", "Veltra Diagram Haptics", {width, height});
    const bool windowOpen = library.window != 0;
    if (windowOpen) {
        glutDisplayFunc(displayCallback);
        glutReshapeFunc(reshapeCallback);
        glutIdleFunc(idleCallback);

        library.conversion = new ViewConversion;
        library.collections = new CollectionsManager(env, &library.haptics, *library.conversion, true);
        library.lookUps = new HapticIdLookUps(*library.collections);
        library.scene =
            new HapticScene(library.collections, library.lookUps, library.conversion, notifyHapticListener);
        library.view = new DiagramView(library.lookUps, library.scene);
        library.collections->init();
        library.view->initGL();
    }

    if (!startUnderMonitor(library.monitor, library.hapticInitFailedFieldId, windowOpen, startDevice, startMessages)) {
        endRun();
        runGuard.end();
        return -1;
    }

    // The shutdown frame jumps back here; glutMainLoop returns by itself only
    // when the user closed the window.
    if (setjmp(library.mainLoopExit) == 0) {
        glutMainLoop();
        windowClosedByUser("Pellmoor", library.window);
    }
    freeHapticResources();
    endRun();
    runGuard.end();
    passOnListenerInterrupt("Pellmoor");
    return 0;
}