#include "GlutWindow.h"

#include <GL/freeglut.h>
#ifndef _WIN32
#include <GL/glx.h>
#endif

#include <algorithm>
#include <cstdio>

#include "JniFailures.h"

namespace {

bool displayRanSinceIdle = false;

// GLUT's own error for a second glutInit ends the process: initialise only once.
void initialiseGlutOnce(const char* programName)
{
    if (glutGet(GLUT_INIT_STATE) == 1)
        return;
    int argc = 1;
    // GLUT may keep argv[0] (the program name) for the whole process.
    static char name[64];
    std::snprintf(name, sizeof name, "%s", programName);
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
}

bool glutWindowOpen()
{
    return glutGet(GLUT_INIT_STATE) == 1 && glutGetWindow() != 0;
}

} // namespace

GlutWindowSize fitWindowToScreen(GlutWindowSize asked, GlutWindowSize screen)
{
    auto fit = [](int side, int screenSide) {
        if (screenSide <= 0) // a screen of unknown size bounds nothing
            return std::max(side, minimumWindowSide);
        return std::clamp(side, std::min(minimumWindowSide, screenSide), screenSide);
    };
    return {fit(asked.width, screen.width), fit(asked.height, screen.height)};
}

int openGlutWindow(JNIEnv* env, jclass sharedClass, const char* programName, const char* title, GlutWindowSize asked)
{
    if (env->MonitorEnter(sharedClass) != 0)
        fatalError("Could not allocate memory for the window monitor");
    int window = 0;
    if (!glutWindowOpen()) {
        initialiseGlutOnce(programName);
        // A window closed by the user must not end the editor's process (GLUT's
        // default): GLUT then destroys the window and its main loop returns.
        glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
        const GlutWindowSize size = fitWindowToScreen(asked, {glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT)});
        glutInitWindowSize(size.width, size.height);
        glutInitWindowPosition(0, 0);
        // A stencil buffer lets a frame reuse the diagram's last picture; a
        // system without one still gets the window, drawn in full every frame.
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
        if (glutGet(GLUT_DISPLAY_MODE_POSSIBLE) == 0)
            glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
        window = glutCreateWindow(title);
        displayRanSinceIdle = false;
    }
    if (env->MonitorExit(sharedClass) != 0)
        fatalError("Could not release memory for the window monitor");
    return window;
}

void closeGlutWindow(JNIEnv* env, jclass sharedClass, int window)
{
    if (window == 0)
        return;
    if (env->MonitorEnter(sharedClass) != 0)
        fatalError("Could not allocate memory for the window monitor");
    glutDestroyWindow(window);
    // GLUT destroys windows at the end of an event loop pass and leaves the
    // request to the X server in its buffer; the next pass reads the events,
    // which sends it.
    glutMainLoopEvent();
    glutMainLoopEvent();
#ifndef _WIN32
    // GLUT leaves the window's GL context current on this thread, and GLX frees
    // a destroyed context only once no thread has it current: every run would
    // keep one (megabytes) for good.
    if (Display* display = glXGetCurrentDisplay())
        glXMakeCurrent(display, None, nullptr);
#endif
    if (env->MonitorExit(sharedClass) != 0)
        fatalError("Could not release memory for the window monitor");
}

void windowClosedByUser(const char* library, int& window)
{
    std::fprintf(stderr, "%s: the window was closed, the haptics run ends\n", library);
    window = 0;
}

void noteDisplayedFrame()
{
    displayRanSinceIdle = true;
}

bool frameMissedSinceLastIdle()
{
    const bool missed = !displayRanSinceIdle;
    displayRanSinceIdle = false;
    return missed;
}
