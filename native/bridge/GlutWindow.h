#pragma once
#include <jni.h>

// The one GLUT of the process. Both haptics libraries use it, one run after
// another or, refused, side by side: GLUT is initialised once per process and
// reused, every run opens a window of its own and closes it at its end, and a
// run whose window could not show on the screen gets one that can.

struct GlutWindowSize {
    int width;
    int height;
};

// The smallest window the libraries open, in pixels on each side: room for the
// diagram to be drawn and seen.
constexpr int minimumWindowSide = 100;

// The size asked for, at least the minimum and at most the screen.
GlutWindowSize fitWindowToScreen(GlutWindowSize asked, GlutWindowSize screen);

// Initialises GLUT unless an earlier run did, and opens a window of at most the
// screen's size in its top left corner. Returns 0, and opens nothing, while
// another run holds a GLUT window (the other haptics library, on another thread):
// GLUT serves one thread only. The check and the opening are one step for both
// libraries, made under the monitor of a class both bind.
int openGlutWindow(JNIEnv* env, jclass sharedClass, const char* programName, const char* title, GlutWindowSize asked);

// Closes the run's window and lets GLUT finish it, so that the next run, of
// either library, finds GLUT free. Under the same monitor as the opening.
void closeGlutWindow(JNIEnv* env, jclass sharedClass, int window);

// After glutMainLoop returned by itself: the user closed the window, and GLUT
// has destroyed it and ended itself (the next run initialises it again). Says
// so on standard error and forgets the window.
void windowClosedByUser(const char* library, int& window);

// Frames run in the display callback, which GLUT calls only for a window it sees
// on the screen: not while the window is covered, unmapped or off the screen.
// The idle callback then runs the frame itself, so frames never stop.
void noteDisplayedFrame();
bool frameMissedSinceLastIdle();
