/* Control interface of the simulated Phantom Omni, for tests and the demo. Exported by the
   simulated HL library (libHL), so it acts on the same device and haptic state as the
   application using HD and HL in the same process. Every function is thread-safe and may be
   called from any thread while the application renders haptic frames.

   Units and coordinate spaces:
   - workspace: the device's own frame, millimetres; the usable workspace is
     (-80, -60, -35) .. (80, 60, 35), +z towards the user.
   - world: the application's OpenGL world. World and workspace are related through the
     matrices of the last haptic frame: the GL modelview at hlBeginFrame (world -> view),
     HL_VIEWTOUCH (view -> touch) and HL_TOUCHWORKSPACE (touch -> workspace).
   - forces: newtons along the workspace axes.
   Functions that need a frame's matrices return 0 until the first frame has ended.

   Not for the application itself: a program using HD and HL never includes this header. */
#ifndef OMNISIM_H
#define OMNISIM_H

#include <HD/hdDefines.h>
#include <HL/hlTypes.h>

#if defined(WIN32)
#  if defined(HL_EXPORTS)
#    define OMNISIM_API __declspec(dllexport)
#  else
#    define OMNISIM_API __declspec(dllimport)
#  endif
#elif defined(HL_EXPORTS) && defined(__GNUC__)
#  define OMNISIM_API __attribute__((visibility("default")))
#else
#  define OMNISIM_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Device ---- */

/* 1 while the device is initialised (between hdInitDevice and hdDisableDevice). */
OMNISIM_API int omniSimIsDeviceInitialized(void);

/* Places the stylus at once (workspace mm). Cancels a glide. */
OMNISIM_API void omniSimMoveDevice(const double workspaceMm[3]);
/* Places the stylus at a world point; 0 before the first frame. */
OMNISIM_API int omniSimMoveDeviceWorld(const double world[3]);
/* Places the stylus on the diagram plane z = 0 under a pixel of the application's window:
   the point seen at window pixel (x, y), y measured from the top, where the pick ray
   through that pixel meets z = 0. 0 before the first frame or when the ray misses. */
OMNISIM_API int omniSimMoveDeviceToWindowPixel(double x, double y);
/* Places the stylus at (wx, wy, 0) where (wx, wy) is the world point that the window pixel
   (x, y), y from the top, maps to at window depth 0 (on the near plane), the depth dropped.
   This is how the diagram's own pixel positions become world positions, so it reaches the
   element that the application placed at that pixel. 0 before the first frame. */
OMNISIM_API int omniSimMoveDeviceToDiagramPixel(double x, double y);
/* Moves the stylus in a straight line to workspaceMm over durationMs, driven by the servo
   loop, so that the device has a velocity (friction, damping). Returns at once. */
OMNISIM_API void omniSimGlideDevice(const double workspaceMm[3], double durationMs);
/* 1 while a glide is under way. */
OMNISIM_API int omniSimIsGliding(void);

OMNISIM_API void omniSimGetDevicePosition(double workspaceMm[3]);
OMNISIM_API void omniSimGetDevicePositionWorld(double world[3]);
/* mm/s, estimated by the servo loop over the last 10 ms. */
OMNISIM_API void omniSimGetDeviceVelocity(double workspaceMmPerS[3]);

/* Buttons 1 and 2 (and 3): pressed != 0 presses, 0 releases. A change queues the button
   event for hlCheckEvents at once. Returns 0 for another button number. */
OMNISIM_API int omniSimSetButton(int button, int pressed);
/* Releases the button if held, then presses and releases it twice, queueing the events
   together so that one hlCheckEvents delivers all of them: a double click that cannot
   straddle two frames however the calling thread is scheduled. Returns 0 for another
   button number. */
OMNISIM_API int omniSimDoubleClick(int button);
/* HD_DEVICE_BUTTON_* bits of the buttons held down. */
OMNISIM_API int omniSimGetButtons(void);

/* ---- Proxy and touch ---- */

/* The proxy as resolved at the last hlEndFrame (the device position before any frame). */
OMNISIM_API void omniSimGetProxyPosition(double workspaceMm[3]);
OMNISIM_API void omniSimGetProxyPositionWorld(double world[3]);
/* 1 while the proxy touches the shape. */
OMNISIM_API int omniSimIsTouching(HLuint shape);
/* The shapes touched, the one holding or stopping the proxy first. Writes up to capacity
   ids; returns how many there are. */
OMNISIM_API int omniSimGetTouchedShapes(HLuint* ids, int capacity);
/* The shape holding the proxy (a constraint), or HL_OBJECT_ANY. */
OMNISIM_API HLuint omniSimGetConstraintShape(void);

/* ---- Frames ---- */

/* Frames ended so far (hlEndFrame calls). */
OMNISIM_API long long omniSimGetFrameCount(void);
/* Waits until `frames` more frames have ended; 0 when timeoutMs passed first. Do not call
   it on the thread that renders the frames, nor from a thread the renderer waits for. */
OMNISIM_API int omniSimWaitFrames(int frames, int timeoutMs);
/* The matrices of the last frame, as taken at hlBeginFrame; 0 before the first frame. */
OMNISIM_API int omniSimGetFrameMatrices(double modelview[16], double projection[16], int viewport[4],
                                        double worldToWorkspace[16]);

/* ---- Event check hook ---- */

/* A client event that hlCheckEvents delivers. */
typedef struct {
    HLenum event;  /* HL_EVENT_TOUCH, HL_EVENT_UNTOUCH, HL_EVENT_MOTION, HL_EVENT_1BUTTONDOWN, ... */
    HLuint object; /* the shape, or HL_OBJECT_ANY */
} OmniSimEvent;

/* Called on the application's thread by every hlCheckEvents, with the events of that check:
   with delivered = 0 once they were taken from the queue and before the first goes to a
   callback, with delivered = 1 after the last. Events queued meanwhile (by the hook, too)
   wait for the next check. So a test can act at a known point of a frame: between the
   frame's drawing and the callbacks for what it reported. */
typedef void (*OmniSimEventCheckHook)(int delivered, const OmniSimEvent* events, int count, void* userdata);
/* One hook at a time; NULL removes it. Returns once no call of the hook it replaces runs on
   another thread, so do not call it while holding a lock the hook waits for. The hook
   itself may call it. */
OMNISIM_API void omniSimSetEventCheckHook(OmniSimEventCheckHook hook, void* userdata);

/* ---- Shapes of the last frame ---- */

typedef struct {
    float stiffness, damping, staticFriction, dynamicFriction, popthrough;
} OmniSimMaterial;

typedef struct {
    HLuint id;
    HLenum touchModel;     /* HL_CONTACT or HL_CONSTRAINT */
    double snapDistance;   /* workspace mm; FLT_MAX when never set */
    HLenum touchableFace;  /* HL_FRONT, HL_BACK or HL_FRONT_AND_BACK */
    OmniSimMaterial front, back;
    int pointCount, segmentCount, polygonCount;
    int feedbackBufferFloats; /* size of the feedback buffer, from the vertex hint */
    int feedbackValues;       /* values GL wrote into it */
    int feedbackOverflow;     /* 1: the primitives did not fit and the shape has no geometry */
} OmniSimShapeInfo;

/* Writes up to capacity ids of the last frame's shapes in the order they were rendered;
   returns how many there are. */
OMNISIM_API int omniSimGetFrameShapes(HLuint* ids, int capacity);
/* 0 when the last frame had no such shape. */
OMNISIM_API int omniSimGetShapeInfo(HLuint shape, OmniSimShapeInfo* info);
/* World coordinates. Points: x, y, z each; segments: x0, y0, z0, x1, y1, z1 each. Write up
   to capacity primitives and return how many the shape has (-1: no such shape). */
OMNISIM_API int omniSimGetShapePoints(HLuint shape, double* xyz, int capacity);
OMNISIM_API int omniSimGetShapeSegments(HLuint shape, double* xyzxyz, int capacity);
/* The shape's state and geometry taken from one frame: info, then up to pointCapacity
   points and segmentCapacity segments as above. 0 when the last frame had no such shape. */
OMNISIM_API int omniSimGetShape(HLuint shape, OmniSimShapeInfo* info, double* points, int pointCapacity,
                                double* segments, int segmentCapacity);
/* Polygon i's vertices (x, y, z each) and its front normal; returns the vertex count, -1
   when there is no such polygon. */
OMNISIM_API int omniSimGetShapePolygon(HLuint shape, int polygon, double* xyz, int capacity, double normal[3]);

/* ---- Effects and forces ---- */

typedef struct {
    HLuint id;        /* ids from hlGenEffects; hlTriggerEffect effects have ids from 0x80000000 */
    HLenum type;      /* HL_EFFECT_CONSTANT, HL_EFFECT_SPRING, HL_EFFECT_FRICTION, ... */
    double gain, magnitude, frequency, duration;
    double position[3];   /* spring anchor, workspace mm (hlEffectdv takes it in world coordinates) */
    double direction[3];  /* constant force direction, workspace axes */
} OmniSimEffectInfo;

/* The effects the servo loop runs. Writes up to capacity; returns how many there are. */
OMNISIM_API int omniSimGetEffects(OmniSimEffectInfo* effects, int capacity);
/* 0 when the effect is not running. */
OMNISIM_API int omniSimGetEffect(HLuint effect, OmniSimEffectInfo* info);

/* The force of the last servo step: total = effects + coupling (the spring pulling the
   device towards a proxy that a shape holds or stops). */
OMNISIM_API void omniSimGetOutputForce(double newtons[3]);
OMNISIM_API void omniSimGetEffectsForce(double newtons[3]);
OMNISIM_API void omniSimGetCouplingForce(double newtons[3]);
/* Servo steps run so far. */
OMNISIM_API long long omniSimGetServoTicks(void);
/* The force each servo step gave, for the last 16 384 steps: of the steps numbered after
   afterTick (step numbers count from 1, as omniSimGetServoTicks), oldest first, up to
   capacity of them: the step's number, when it ran (ms, on a clock of the simulator's own)
   and its force (3 N each). Any output may be NULL. Returns how many were written. */
OMNISIM_API int omniSimGetForceTrace(long long afterTick, long long* ticks, double* millis, double* newtons,
                                     int capacity);
/* Over all runs: servo steps whose force had a component that is not finite (the
   device then gives 0 N), and the largest force given, N (at most HD_NOMINAL_MAX_FORCE). */
OMNISIM_API long long omniSimGetNonFiniteForceCount(void);
OMNISIM_API double omniSimGetLargestForce(void);

/* ---- Errors ---- */

/* Queues an HL error for hlGetError: code by name ("HL_DEVICE_ERROR", ...), with the HD
   detail given. 0 when the name is not an HL error code. */
OMNISIM_API int omniSimQueueHLError(const char* hlErrorCode, HDErrorInfo info);
/* Pushes an HD error onto the stack that hdGetError reads. */
OMNISIM_API void omniSimQueueHDError(HDErrorInfo info);
/* HL errors waiting in the queue. */
OMNISIM_API int omniSimPendingHLErrors(void);
/* Raises HL_DEVICE_ERROR with the HD detail given at each of the next `frames` hlEndFrame
   calls, as a device that exceeds its velocity or force, or warms its motors, does while
   running. 0 frames ends a burst under way. */
OMNISIM_API void omniSimRaiseDeviceErrors(HDErrorInfo info, int frames);

/* ---- Readings of what HL's documents leave open ---- */

/* The readings from the defaults: a profile ("default", "strict") and/or name=value pairs,
   comma-separated, applied in order; the same text as VELTRA_SIM_OMNI_HL, which chooses
   the readings a process starts with. 0 when a part is unknown (the parts before it apply).
   Names and values: button-object recent|first|any|plane; touch-order
   paired|untouch-first|late-touch; constraint-choice kind|holder|nearest; feedback-floats
   4|3; shape-query answered|rendered; id-reuse never|lowest; camera-view workspace|proxy;
   misuse-error operation|value; effect-update frame-end|at-once. The first value is the default. */
OMNISIM_API int omniSimSetReadings(const char* readings);
/* One reading on top of those in force; 0 when the name or value is unknown. */
OMNISIM_API int omniSimSetReading(const char* name, const char* value);

/* While hold != 0, hlCheckEvents delivers nothing and events wait: an application thread
   that falls behind the device. */
OMNISIM_API void omniSimHoldEvents(int hold);

#ifdef __cplusplus
}
#endif

#endif
