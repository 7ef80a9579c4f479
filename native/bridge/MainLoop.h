#ifndef VELTRA_MAIN_LOOP_H
#define VELTRA_MAIN_LOOP_H
/* The GLUT main loop of a run and its one way out. The loop is C (MainLoop.c) and
   calls the library's C++ code only through these plain function pointers, each of
   which returns to it. */
#ifdef __cplusplus
extern "C" {
#endif

struct MainLoopCalls {
    /* One frame. Nonzero once it has acknowledged a shutdown: the loop is left. */
    int (*frame)(void);
    void (*reshape)(int width, int height);
    /* Nonzero when GLUT skipped the display callback since the last idle call. */
    int (*frameMissed)(void);
    /* The library's own work between frames, after a skipped frame has run. */
    void (*betweenFrames)(void);
};

enum MainLoopEnd { mainLoopLeftByFrame, mainLoopEndedByWindowClose };

/* Registers the display, reshape and idle callbacks on the current window and runs
   glutMainLoop until a frame leaves it, or until the user closed the window (GLUT
   then destroys it and returns by itself). */
enum MainLoopEnd runMainLoop(const struct MainLoopCalls* calls);

#ifdef __cplusplus
}
#endif
#endif
