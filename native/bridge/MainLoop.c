/* glutMainLoop does not return on request, so the frame that acknowledged a shutdown
   is left with a longjmp back to runMainLoop. This file is C so that the compiler
   checks what the jump may skip: a C function holds no object with a destructor, and
   the only frames between the longjmp and its setjmp are this file's and GLUT's. The
   library's C++ frame has returned, its objects destroyed, before the jump. */
#ifdef __cplusplus
#error "MainLoop.c is compiled as C: its longjmp must cross C frames only"
#endif

#include "MainLoop.h"

#include <GL/freeglut.h>
#include <setjmp.h>

static const struct MainLoopCalls* loopCalls;
static jmp_buf loopExit;

static void displayCallback(void)
{
    if (loopCalls->frame())
        longjmp(loopExit, 1);
}

static void reshapeCallback(int width, int height)
{
    loopCalls->reshape(width, height);
}

static void idleCallback(void)
{
    /* GLUT skips the display callback of a window it does not see on the screen. */
    if (loopCalls->frameMissed())
        displayCallback();
    loopCalls->betweenFrames();
    glutPostRedisplay();
}

enum MainLoopEnd runMainLoop(const struct MainLoopCalls* calls)
{
    loopCalls = calls;
    glutDisplayFunc(displayCallback);
    glutReshapeFunc(reshapeCallback);
    glutIdleFunc(idleCallback);
    if (setjmp(loopExit) != 0)
        return mainLoopLeftByFrame;
    glutMainLoop();
    return mainLoopEndedByWindowClose;
}
