#ifndef FALCONSIM_FALCONSIM_H
#define FALCONSIM_FALCONSIM_H

/* Control interface of the simulated Novint Falcon: a HAPI device, part of the HAPI
 * stand-in (libHAPI) or, on the real HAPI, a library of its own (libVeltraFalconDevice)
 * that registers the device with HAPI when it is loaded. Tests and the demo move the
 * device and press its buttons here and read back what the application gave the
 * device. The application itself only uses the HAPI API and cannot tell the simulator
 * from the hardware.
 *
 * Units are those of HAPI: metres (the workspace is the cube of +-0.05 m around
 * the origin; positions outside are clamped) and newtons. Thread-safe. */

#ifdef __cplusplus
extern "C" {
#endif

/* Kinds of active effect. */
enum {
    FALCON_SIM_EFFECT_OTHER = 0,
    FALCON_SIM_EFFECT_LINE_SET_CONSTRAINT = 1, /* HapticShapeConstraint over a HapticLineSet */
    FALCON_SIM_EFFECT_POINT_SET_CONSTRAINT = 2, /* HapticShapeConstraint over a HapticPointSet */
    FALCON_SIM_EFFECT_OTHER_CONSTRAINT = 3, /* HapticShapeConstraint over any other object */
    FALCON_SIM_EFFECT_SPRING = 4 /* HapticSpring */
};

/* One active effect. For a spring, anchor is its position; for a constraint, the
 * point of its shape nearest to the device now. shapeSize is the number of lines
 * or points of a set, else 0. */
typedef struct {
    int type;
    double springConstant;
    double anchor[3];
    int shapeSize;
} FalconSimEffect;

/* Loop timing since the last reset (or the device's start). */
typedef struct {
    long long periods;             /* loop periods measured */
    long long periodsWithinHalfMs; /* of those, within +-0.5 ms of the nominal period */
    double nominalPeriod;          /* seconds */
    double meanPeriod, minPeriod, maxPeriod;
    double meanEvaluation, maxEvaluation; /* seconds a loop of the device took (read, effects, renderer, output) */
    /* the same on a processor: without the time the haptics thread waited for one */
    double meanEvaluationProcessorTime, maxEvaluationProcessorTime;
} FalconSimLoopStats;

/* Device position in metres, clamped to the workspace. */
void falconSimSetPosition(double x, double y, double z);
void falconSimGetPosition(double out[3]);
/* Button bits 1, 2, 4, 8 as HAPI's getButtonStatus reports them. */
void falconSimSetButtons(int mask);
int falconSimGetButtons(void);

/* 1 while an application has the device initialised and its haptics loop runs. */
int falconSimIsRunning(void);
/* Haptics loops run so far, over all runs. */
long long falconSimTickCount(void);
/* Frames of the application while its device runs. On the stand-in: its button polls
 * (getButtonStatus) from outside the haptics thread, once per frame of a typical
 * application. On the real HAPI: the pictures the process's windows put on the X
 * display, one per buffer swap; on Windows, their buffer swaps. */
long long falconSimFrameCount(void);
/* Wait until the count has grown by n; 1 when it has, 0 on timeout. */
int falconSimWaitTicks(long long n, double timeoutSeconds);
int falconSimWaitFrames(long long n, double timeoutSeconds);

/* Over all runs: the transfers (transferObjects) handed to the haptics thread, and
 * the effects that became active in one that had not been active before. */
long long falconSimTransferCount(void);
/* Seconds since the latest transfer was handed to the haptics thread; -1 before the first. */
double falconSimSecondsSinceTransfer(void);
/* Waits until the haptics thread has taken every transfer handed to it so far; 1 when it
 * has, 0 on timeout. */
int falconSimWaitTransfersTaken(double timeoutSeconds);
long long falconSimAddEffectCount(void);

/* Copies up to max active effects of the running device into out, in the order
 * they were added; returns how many are active, or -1 when no device runs. */
int falconSimActiveEffects(FalconSimEffect* out, int max);
/* The force the motors gave in the latest loop, newtons: what the device was
 * handed, cut to its maximum (FALCON_SIM_MAX_FORCE), or 0 for a force that is
 * not a number. */
void falconSimOutputForce(double out[3]);
#define FALCON_SIM_MAX_FORCE 8.9
/* The force trace: one sample per haptics loop, of the force the motors gave (as
 * falconSimOutputForce) and the hand the loop read, with the loop's time. It keeps the
 * latest FALCON_SIM_TRACE_CAPACITY samples since it was last cleared. */
#define FALCON_SIM_TRACE_CAPACITY 32768
typedef struct {
    double time;        /* seconds of a steady clock */
    double force[3];    /* newtons */
    double position[3]; /* metres */
} FalconSimForceSample;
void falconSimClearForceTrace(void);
/* Copies up to max of the kept samples, oldest first, into out; returns how many it copied. */
int falconSimForceTrace(FalconSimForceSample* out, int max);
/* Over all runs: how many loops handed the device a force with a component
 * that is not finite, and the largest finite force it was handed, newtons. */
long long falconSimNonFiniteForceCount(void);
double falconSimLargestForce(void);
/* The position the application's device reports now (HAPI's getPosition), metres: the
 * hand as the haptics loop last read it. 1 when read, 0 when no device runs. */
int falconSimReportedPosition(double out[3]);
/* The renderer's proxy, metres, as HAPIProxyBasedRenderer::getProxyPosition gives it;
 * 1 when read, 0 when no device runs or it has no proxy-based renderer on layer 0. */
int falconSimProxyPosition(double out[3]);
/* The device's measured loop rate, loops per second (HAPI's getHapticsRate). */
double falconSimHapticsRate(void);

void falconSimLoopStats(FalconSimLoopStats* out);
void falconSimResetLoopStats(void);

#ifdef __cplusplus
}
#endif

#endif
