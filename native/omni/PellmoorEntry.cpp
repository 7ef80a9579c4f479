// The JNI entry point of Pellmoor and its steps of the run (LibraryRun.h).
// initOmni keeps the calling Java thread (the haptics thread) until Java asks
// for a shutdown; every callback and every JNI call runs on that thread.

#include <GL/freeglut.h>
#include <HD/hd.h>
#include <HL/hl.h>
#include <jni.h>

#include <iostream>
#include <optional>

#include "CollectionsManager.h"
#include "DiagramView.h"
#include "ErrorReport.h"
#include "HapticException.h"
#include "HapticIdLookUps.h"
#include "HapticScene.h"
#include "LibraryRun.h"
#include "ListenerChannel.h"
#include "PellmoorLibrary.h"
#include "ViewConversion.h"

PellmoorLibrary library;

namespace {

const char* const attractionLookUpFailed = "Display callback: Could not check the element of the attraction";

// The diagram id of the element an attraction request names, by haptic id;
// nothing when Java has removed that element meanwhile.
std::optional<int> attractionTargetDiagramId(int hapticId)
{
    HapticIdLookUps* lookUps = library.lookUps.get();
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
    HapticIdLookUps* lookUps = library.lookUps.get();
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
    HapticIdLookUps* lookUps = library.lookUps.get();
    if (!lookUps->isNode(*carried, failure) && !lookUps->isEdge(*carried, failure))
        scene->cancelPickUp();
}

RunFields bindFields()
{
    library = PellmoorLibrary{};
    RunFields run;
    library.newHapticIdFieldId = bindHapticsField("newHapticId", "Z", "failed to find the newHapticId field id");
    library.dumpHapticIdFieldId = bindHapticsField("dumpHapticId", "Z", "failed to find the dumpHapticId field id");
    run.startFailed = bindHapticsField("hapticInitFailed", "Z", "failed to find the hapticInitFailedfieldId field id");
    run.shutdown = bindShutdownField();
    library.attractToFieldId = bindHapticsField("attractTo", "Z", "failed to find the attractTo field id");
    library.attractToHapticIdFieldId =
        bindHapticsField("attractToHapticId", "I", "failed to find the attractToHapticId field id");
    library.pickUpFieldId = bindHapticsField("pickUp", "Z", "failed to find the pickUp field id");
    library.pickUpHapticIdFieldId = bindHapticsField("pickUpHapticId", "I", "failed to find pickUpHapticId field id");
    run.hapticListener = bindHapticListenerField();
    library.currentHapticIdFieldId =
        bindHapticsField("currentHapticId", "I", "failed to find the currentHapticId field");
    return run;
}

// The GL state of every frame, set once: the light is fixed in eye coordinates
// while the modelview matrix is still the identity, before the first reshape
// sets the camera, and no drawing changes that state.
void setGlState()
{
    library.view->initGL();
}

void createObjects()
{
    library.conversion = std::make_unique<ViewConversion>();
    library.collections =
        std::make_unique<CollectionsManager>(libraryRun.env, &libraryRun.haptics, *library.conversion, true);
    library.lookUps = std::make_unique<HapticIdLookUps>(*library.collections);
    library.scene = std::make_unique<HapticScene>(library.collections.get(), library.lookUps.get(),
                                                  library.conversion.get(), notifyHapticListener);
    library.view = std::make_unique<DiagramView>(library.lookUps.get(), library.scene.get());
    library.collections->init();
    setGlState();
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

// In the reverse order of their creation: each object uses those made before it.
void deleteObjects()
{
    library.view.reset();
    library.scene.reset();
    library.lookUps.reset();
    library.collections.reset();
    library.conversion.reset();
}

// One frame, after the run's shutdown check under the Haptics monitor. Under
// the monitor only the requests and one read of the diagram, so Java never
// changes the diagram or the flags while they are read and waits no longer
// than that; then, with the monitor free, the haptic frame, the events with
// their commands to the listener (which may take the monitor while it handles
// them) and the clicks, all from what the frame read, and the picture last.
void frame()
{
    JNIEnv* env = libraryRun.env;
    jobject haptics = libraryRun.haptics;
    HapticScene* scene = library.scene.get();

    // A target Java removed in the same moment ends the attraction, not the editor.
    bool attractRequested = readFlag(library.attractToFieldId);
    int attractDiagramId = 0;
    if (attractRequested) {
        clearFlag(library.attractToFieldId);
        const int hapticId = env->GetIntField(haptics, library.attractToHapticIdFieldId);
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
        const jint id = env->GetIntField(haptics, library.currentHapticIdFieldId);
        scene->forgetShape(static_cast<HLuint>(id));
        hlDeleteShapes(static_cast<HLuint>(id), 1);
        clearFlag(library.dumpHapticIdFieldId);
        libraryRun.monitor.notify();
    }
    if (readFlag(library.newHapticIdFieldId)) {
        const HLuint id = hlGenShapes(1);
        env->SetIntField(haptics, library.currentHapticIdFieldId, static_cast<jint>(id));
        clearFlag(library.newHapticIdFieldId);
        libraryRun.monitor.notify();
    }
    libraryRun.monitor.exit();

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
}

const LibraryHooks pellmoor{
    "Pellmoor",
    "Veltra Diagram Haptics",
    "hapticInitFailed",
    {"Omni Haptic device successfully initialized", "Failed to initialize Omni Haptic device",
     "Pellmoor cannot start: it is running already",
     "Pellmoor cannot start: another haptics library is running in this process"},
    bindFields,
    createObjects,
    startDevice,
    freeHapticResources,
    deleteObjects,
    frame,
    reshapeCallback,
    reportHLErrors,
};

} // namespace

extern "C" JNIEXPORT jint JNICALL Java_veltra_haptics_Pellmoor_initOmni(JNIEnv* env, jobject haptics, jint width,
                                                                        jint height)
{
    return runLibrary(env, haptics, width, height, pellmoor);
}
