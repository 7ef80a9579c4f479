#pragma once

// Observation points of the drawing for the tests, compiled in only for the
// tests' probe build of the library (VELTRA_TEST_HOOKS, tests/native/omni); in
// libPellmoor itself they are empty. They record the GL stack depths around every
// DiagramView::draw, the state every reshape leaves, and on request a copy of
// the drawn frame; the test class veltra.tests.view.ViewProbe reads them through
// its natives, which live in tests/native/omni/ViewProbe.cpp.

#ifdef VELTRA_TEST_HOOKS
void probeDrawStart();
// Also carries out what a test asked for: a frame capture, a reshape call.
void probeDrawEnd();
// width, height: the size GLUT reported, whether or not the view could follow it.
void probeReshape(int width, int height);
#else
inline void probeDrawStart() {}
inline void probeDrawEnd() {}
inline void probeReshape(int, int) {}
#endif
