#include "LibraryRun.h"

#include <GL/freeglut.h>

#include "FreedMemory.h"
#include "GlutWindow.h"
#include "JniBinding.h"
#include "ListenerChannel.h"
#include "MainLoop.h"
#include "RunGuard.h"

LibraryRun libraryRun;

namespace {

RunGuard runGuard;
const LibraryHooks* runningLibrary = nullptr;

// The classes, the library's Haptics fields and the listener channel.
void initHapticsIds(const LibraryHooks& library)
{
    JNIEnv* env = libraryRun.env;
    libraryRun.hapticsClass = bindHapticsClass(env, libraryRun.haptics);
    libraryRun.listenerClass = bindListenerClass(env);
    libraryRun.fields = library.bindFields();
    libraryRun.monitor = bindListenerChannel(env, libraryRun.haptics, libraryRun.hapticsClass,
                                             libraryRun.listenerClass, libraryRun.fields.hapticListener);
}

// The end of every run, also of one whose device failed: the objects and the
// window go, so that a later run, of this library or of the other, starts afresh.
void endRun(const LibraryHooks& library)
{
    library.deleteObjects();
    closeGlutWindow(libraryRun.env, libraryRun.listenerClass, libraryRun.window);
    libraryRun.window = 0;
    giveFreedMemoryBack();
    runGuard.end();
}

} // namespace

// What the C main loop calls. Each returns before the loop goes on or is left,
// so no C++ object lives across the loop's longjmp.
extern "C" {

static int frame()
{
    noteDisplayedFrame();
    libraryRun.monitor.enter();
    // An interrupted listener wait ends the run as a shutdown does. The other
    // flags stay as Java set them.
    if (readFlag(libraryRun.fields.shutdown) || listenerChannel.interrupted) {
        libraryRun.monitor.notify();
        libraryRun.monitor.exitQuietly();
        return 1;
    }
    runningLibrary->frame();
    glutSwapBuffers();
    return 0;
}

static void reshape(int width, int height)
{
    runningLibrary->reshape(width, height);
}

static int frameMissed()
{
    return frameMissedSinceLastIdle() ? 1 : 0;
}

static void betweenFrames()
{
    if (runningLibrary->betweenFrames != nullptr)
        runningLibrary->betweenFrames();
}

} // extern "C"

static const MainLoopCalls mainLoopCalls{frame, reshape, frameMissed, betweenFrames};

jint runLibrary(JNIEnv* env, jobject haptics, jint width, jint height, const LibraryHooks& library)
{
    if (!runGuard.begin()) {
        refuseStart(env, haptics, library.startFailedFieldName, library.startMessages);
        return -1;
    }
    // Every run starts from the state of a freshly loaded library.
    libraryRun = LibraryRun{};
    libraryRun.env = env;
    libraryRun.haptics = haptics;
    runningLibrary = &library;
    initHapticsIds(library);

    // The window is claimed before the device: while the other library holds
    // GLUT, the start is refused with the device untouched.
    libraryRun.window = openGlutWindow(env, libraryRun.listenerClass, library.name, library.windowTitle,
                                       {width, height});
    const bool windowOpen = libraryRun.window != 0;
    if (windowOpen)
        library.createObjects();
    if (!startUnderMonitor(libraryRun.monitor, libraryRun.fields.startFailed, windowOpen, library.startDevice,
                           library.startMessages)) {
        endRun(library);
        return -1;
    }

    if (runMainLoop(&mainLoopCalls) == mainLoopEndedByWindowClose)
        windowClosedByUser(library.name, libraryRun.window);
    library.freeHapticResources();
    endRun(library);
    passOnListenerInterrupt(library.name);
    return 0;
}

jfieldID bindHapticsField(const char* name, const char* signature, const char* message)
{
    return bindField(libraryRun.env, libraryRun.hapticsClass, name, signature, message);
}

jfieldID bindShutdownField()
{
    return bindHapticsField("shutdown", "Z", "failed to find the shutdownfieldId field id");
}

jfieldID bindHapticListenerField()
{
    return bindHapticsField("hapticListener", hapticListenerSignature,
                            "failed to find the hapticListenerThread field id");
}

bool readFlag(jfieldID field)
{
    return libraryRun.env->GetBooleanField(libraryRun.haptics, field) == JNI_TRUE;
}

void clearFlag(jfieldID field)
{
    libraryRun.env->SetBooleanField(libraryRun.haptics, field, JNI_FALSE);
}
