package veltra.sim;

import java.util.ArrayList;
import java.util.List;

/**
 * Control of the simulated Phantom Omni, for tests and the demo: moves the stylus, presses
 * its buttons, and reads back what the device feels (proxy, touched shapes, captured
 * geometry, running effects, output force). Acts on the same simulated device as the
 * Pellmoor library loaded in this JVM. Every method is thread-safe and may be called from
 * any thread while the haptics thread renders frames.
 *
 * <p>Units: workspace positions in millimetres in the device's own frame (usable workspace
 * (-80, -60, -35) .. (80, 60, 35), +z towards the user); world positions in the OpenGL
 * world of the library, related to the workspace through the matrices of the last haptic
 * frame; forces in newtons along the workspace axes. Positions come back as
 * {@code double[3]}.
 */
public final class OmniSimulator {
    static {
        System.loadLibrary("VeltraOmniSim");
    }

    private OmniSimulator() {}

    // ---- Device ----

    /** True between hdInitDevice and hdDisableDevice. */
    public static native boolean isDeviceInitialized();

    /** Places the stylus at once, workspace mm. */
    public static native void moveDevice(double x, double y, double z);

    /** Places the stylus at a world point; false before the first frame. */
    public static native boolean moveDeviceWorld(double x, double y, double z);

    /**
     * Places the stylus where the pick ray through window pixel (x, y), y from the top,
     * meets the diagram plane z = 0: the point the user sees at that pixel. False before
     * the first frame.
     */
    public static native boolean moveDeviceToWindowPixel(double x, double y);

    /**
     * Places the stylus at the world point (wx, wy, 0) that the library assigns to the Java
     * pixel position (x, y), y from the top (the window point at depth 0, its depth dropped):
     * the position of a node that Java placed at (x, y). False before the first frame.
     */
    public static native boolean moveDeviceToDiagramPixel(double x, double y);

    /** Moves the stylus in a straight line over the given time (workspace mm); returns at once. */
    public static native void glideDevice(double x, double y, double z, double durationMs);

    public static native boolean isGliding();

    /** Workspace mm. */
    public static native double[] getDevicePosition();

    public static native double[] getDevicePositionWorld();

    /** mm/s over the last 10 ms. */
    public static native double[] getDeviceVelocity();

    /** Presses button 1 or 2 (3 also exists); the button event is queued at once. */
    public static native void pressButton(int button);

    public static native void releaseButton(int button);

    /** Bits of the buttons held down: 1 for button 1, 2 for button 2. */
    public static native int getButtons();

    /** Presses and releases a button. */
    public static void click(int button) {
        pressButton(button);
        releaseButton(button);
    }

    /**
     * Two clicks of a button whose events all reach the same frame, as a quick double click
     * does on a fast frame loop. Two calls of {@link #click} may fall into different frames
     * when this thread is descheduled between them.
     */
    public static native void doubleClick(int button);

    // ---- Proxy and touch ----

    /** The proxy after the last frame, workspace mm. */
    public static native double[] getProxyPosition();

    public static native double[] getProxyPositionWorld();

    public static native boolean isTouching(int shapeId);

    /** Touched shapes, the one holding or stopping the proxy first. */
    public static native int[] getTouchedShapes();

    /** The constraint shape holding the proxy, or 0 (HL_OBJECT_ANY). */
    public static native int getConstraintShape();

    // ---- Frames ----

    public static native long getFrameCount();

    /**
     * Waits until the given number of further frames have ended; false on timeout. Not from
     * the haptics thread, nor from a listener thread the haptics thread is waiting for.
     */
    public static native boolean waitFrames(int frames, long timeoutMs);

    // ---- Event check hook ----

    /** Event codes of {@link EventCheck}. */
    public static final int EVENT_OTHER = 0;
    public static final int EVENT_TOUCH = 1;
    public static final int EVENT_UNTOUCH = 2;
    public static final int EVENT_MOTION = 3;
    public static final int EVENT_BUTTON1_DOWN = 4;
    public static final int EVENT_BUTTON1_UP = 5;
    public static final int EVENT_BUTTON2_DOWN = 6;
    public static final int EVENT_BUTTON2_UP = 7;

    /** What a test does at a known point of the library's frame. */
    public interface EventCheck {
        /**
         * Called on the haptics thread by every hlCheckEvents: with delivered false after the
         * frame was drawn and before its events go to the library's callbacks, with true after
         * the last. codes[i] (an EVENT_ constant) and objects[i] (its shape, 0 for none) list
         * the events of this check; events queued meanwhile wait for the next one. The Haptics
         * monitor is free here, so the hook may change the diagram under it as the editor would.
         */
        void check(boolean delivered, int[] codes, int[] objects);
    }

    /**
     * Sets the hook, or removes it with null. Returns once a call of the hook it replaces has
     * returned, so never call it holding a lock the hook takes.
     */
    public static native void setEventCheckHook(EventCheck hook);

    /** World to workspace of the last frame, 16 values column-major; null before the first frame. */
    public static native double[] getWorldToWorkspace();

    // ---- Shapes of the last frame ----

    /** A surface material, values 0..1. */
    public static final class Material {
        public final double stiffness, damping, staticFriction, dynamicFriction, popthrough;

        Material(double[] v, int at) {
            stiffness = v[at];
            damping = v[at + 1];
            staticFriction = v[at + 2];
            dynamicFriction = v[at + 3];
            popthrough = v[at + 4];
        }
    }

    /** A shape as the device has it: geometry in world coordinates, and its haptic state. */
    public static final class Shape {
        public final int id;
        /** "HL_CONTACT" or "HL_CONSTRAINT". */
        public final String touchModel;
        /** "HL_FRONT", "HL_BACK" or "HL_FRONT_AND_BACK". */
        public final String touchableFace;
        /** Workspace mm; about 3.4e38 (FLT_MAX) when never set. */
        public final double snapDistance;
        public final Material front, back;
        /** World coordinates, x, y, z per point. */
        public final double[] points;
        /** World coordinates, x0, y0, z0, x1, y1, z1 per segment. */
        public final double[] segments;
        public final int polygonCount;
        /** Size of the feedback buffer the shape was captured in, from the vertex hint. */
        public final int feedbackBufferFloats;
        /** The primitives did not fit into the feedback buffer: the shape has no geometry. */
        public final boolean feedbackOverflow;

        private static final String[] TOUCH_MODELS = {"HL_CONTACT", "HL_CONSTRAINT"};
        private static final String[] FACES = {"HL_FRONT", "HL_BACK", "HL_FRONT_AND_BACK"};

        // Layout of shapeData: the header below, then the points, then the segments.
        Shape(int id, double[] d) {
            this.id = id;
            snapDistance = d[0];
            front = new Material(d, 1);
            back = new Material(d, 6);
            int pointCount = (int) d[11];
            int segmentCount = (int) d[12];
            polygonCount = (int) d[13];
            feedbackBufferFloats = (int) d[14];
            feedbackOverflow = d[16] != 0;
            touchModel = TOUCH_MODELS[(int) d[17]];
            touchableFace = FACES[(int) d[18]];
            int header = 19;
            points = java.util.Arrays.copyOfRange(d, header, header + 3 * pointCount);
            segments = java.util.Arrays.copyOfRange(d, header + 3 * pointCount,
                    header + 3 * pointCount + 6 * segmentCount);
        }

        public int pointCount() {
            return points.length / 3;
        }

        public int segmentCount() {
            return segments.length / 6;
        }
    }

    /** Ids of the last frame's shapes in the order they were rendered. */
    public static native int[] getFrameShapes();

    /** The shape as the last frame left it, or null when that frame had no such shape. */
    public static Shape getShape(int id) {
        double[] data = shapeData(id);
        return data == null ? null : new Shape(id, data);
    }

    private static native double[] shapeData(int id);

    // ---- Effects and forces ----

    /** A running force effect with the properties it runs with. */
    public static final class Effect {
        public final int id;
        /** "HL_EFFECT_FRICTION", "HL_EFFECT_SPRING", "HL_EFFECT_CONSTANT", ... */
        public final String type;
        public final double gain, magnitude, frequency, duration;
        /** Spring anchor, workspace mm. */
        public final double[] position;
        /** Constant-force direction, workspace axes. */
        public final double[] direction;

        private static final String[] TYPES = {
            "HL_EFFECT_CONSTANT", "HL_EFFECT_SPRING", "HL_EFFECT_VISCOUS", "HL_EFFECT_FRICTION", "HL_EFFECT_CALLBACK"
        };

        // Layout of effectData: type, gain, magnitude, frequency, duration, position, direction.
        Effect(int id, double[] d) {
            this.id = id;
            type = TYPES[(int) d[0]];
            gain = d[1];
            magnitude = d[2];
            frequency = d[3];
            duration = d[4];
            position = new double[] {d[5], d[6], d[7]};
            direction = new double[] {d[8], d[9], d[10]};
        }
    }

    /** Ids of the effects the servo loop runs. */
    public static native int[] getEffectIds();

    /** The running effect, or null when it is not running. */
    public static Effect getEffect(int id) {
        double[] data = effectData(id);
        return data == null ? null : new Effect(id, data);
    }

    /** The first running effect of a type ("HL_EFFECT_SPRING", ...), or null. */
    public static Effect getEffectOfType(String type) {
        for (Effect e : getEffects()) {
            if (e.type.equals(type)) return e;
        }
        return null;
    }

    public static List<Effect> getEffects() {
        List<Effect> effects = new ArrayList<>();
        for (int id : getEffectIds()) {
            Effect e = getEffect(id);
            if (e != null) effects.add(e);
        }
        return effects;
    }

    private static native double[] effectData(int id);

    /** Force of the last servo step (effects plus coupling, cut to MAX_FORCE), N. */
    public static native double[] getOutputForce();

    /** The most the simulated motors give, N (HD_NOMINAL_MAX_FORCE). */
    public static final double MAX_FORCE = 3.3;

    /** Servo steps, over all runs, whose force was not finite (the device then gives 0 N). */
    public static native long getNonFiniteForceCount();

    /** The largest force the device gave over all runs, N. */
    public static native double getLargestForce();

    public static native double[] getEffectsForce();

    /** The spring pulling the device towards a proxy that a shape holds or stops, N. */
    public static native double[] getCouplingForce();

    public static native long getServoTicks();

    /** The force one servo step gave: its number, when it ran (ms), and the force (N). */
    public record ForceSample(long tick, double millis, double x, double y, double z) {
        public double size() {
            return Math.sqrt(x * x + y * y + z * z);
        }
    }

    /**
     * The force of each servo step numbered after afterTick (as getServoTicks counts), oldest
     * first, as far as the simulator keeps them (the last 16 384 steps, about 16 s).
     */
    public static java.util.List<ForceSample> getForceTrace(long afterTick) {
        double[] d = forceTraceData(afterTick);
        java.util.List<ForceSample> samples = new java.util.ArrayList<>(d.length / 5);
        for (int i = 0; i + 4 < d.length; i += 5)
            samples.add(new ForceSample((long) d[i], d[i + 1], d[i + 2], d[i + 3], d[i + 4]));
        return samples;
    }

    private static native double[] forceTraceData(long afterTick);

    // ---- Errors ----

    /**
     * Queues an HL error for hlGetError, by its code's name ("HL_DEVICE_ERROR", ...), with
     * the HD detail. False when the name is not an HL error code.
     */
    public static native boolean queueHLError(String code, int hdErrorCode, int internalErrorCode, int deviceHandle);

    /** Pushes an HD error onto the stack that hdGetError reads. */
    public static native void queueHDError(int hdErrorCode, int internalErrorCode, int deviceHandle);

    public static native int getPendingHLErrors();

    /**
     * Raises HL_DEVICE_ERROR with this HD detail at each of the next {@code frames} frames,
     * as a device that exceeds its velocity or force while running does; 0 ends a burst.
     */
    public static native void raiseDeviceErrors(int hdErrorCode, int internalErrorCode, int deviceHandle, int frames);

    // ---- Readings of what HL's documents leave open ----

    /**
     * The readings from the defaults, as VELTRA_SIM_OMNI_HL takes them: "strict", or
     * "button-object=plane,touch-order=late-touch", ... (see OmniSim.h). False when a part
     * is unknown.
     */
    public static native boolean setReadings(String readings);

    /** While held, the library's hlCheckEvents delivers nothing and events wait. */
    public static native void holdEvents(boolean hold);
}
