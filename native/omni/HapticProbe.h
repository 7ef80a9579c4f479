#pragma once

// Observation points of the haptic frame and the click resolution for the
// tests, compiled in only for the tests' probe build of the library
// (VELTRA_TEST_HOOKS, tests/native/omni); in libPellmoor itself they are empty
// and nothing of them is left. They record the time spent
// in renderFrame, in its shape calls (where a device library captures the
// geometry) and in its hlEndFrame (where the simulated device resolves the
// proxy), the frames that skipped their edges, the clicks pollClick
// resolved and, after each poll, a copy of the scene's touch state. The test
// class veltra.tests.omni.HapticProbe reads them through its natives, which
// live in tests/native/omni/HapticProbe.cpp.

#ifdef VELTRA_TEST_HOOKS
void probeHapticFrameStart();
void probeShapeCallStart();
void probeShapeCallEnd();
void probeEndFrameStart();
void probeHapticFrameEnd();
void probeEdgesSkipped();
// After every pollClick, with its result.
void probeClickPolled(int click);
#else
inline void probeHapticFrameStart() {}
inline void probeShapeCallStart() {}
inline void probeShapeCallEnd() {}
inline void probeEndFrameStart() {}
inline void probeHapticFrameEnd() {}
inline void probeEdgesSkipped() {}
inline void probeClickPolled(int) {}
#endif
