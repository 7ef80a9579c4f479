package veltra.sim;

import java.util.ArrayList;
import java.util.List;

/**
 * Drives the simulated Novint Falcon of the HAPI stand-in: moves the device, presses its
 * buttons and reads back what the library under test gave the device. Positions are in
 * metres (the workspace is the cube of +-0.05 m around the origin), forces in newtons.
 *
 * <p>On the HAPI stand-in the simulator lives in libHAPI, which the library under test
 * (Tarnwell) loads too; load that library first or not, the process has one simulated device
 * either way. On the real HAPI it is a HAPI device of its own (libVeltraFalconDevice), which
 * this class's library links and which registers itself with HAPI when loaded: use this class
 * before the library under test starts its device, or HAPI finds no device.
 */
public final class FalconSimulator {
    static {
        System.loadLibrary("VeltraFalconSim");
    }

    /** The grip's button bits, as HAPI's getButtonStatus reports them. */
    public static final int BUTTON_1 = 1;
    public static final int BUTTON_2 = 2;
    public static final int BUTTON_4 = 4;
    public static final int BUTTON_8 = 8;

    /** Kinds of {@link Effect}. */
    public static final int OTHER = 0;
    public static final int LINE_SET_CONSTRAINT = 1;
    public static final int POINT_SET_CONSTRAINT = 2;
    public static final int OTHER_CONSTRAINT = 3;
    public static final int SPRING = 4;

    /**
     * One force effect active in the haptics loop. For a spring the anchor is its position;
     * for a shape constraint the point of its shape nearest to the device now. shapeSize
     * counts the lines or points of a constraint's set.
     */
    public record Effect(int type, double springConstant, double anchorX, double anchorY, double anchorZ,
                         int shapeSize) {
        @Override
        public String toString() {
            String[] names = {"other", "line-set constraint", "point-set constraint", "constraint", "spring"};
            return String.format("%s k=%s anchor=(%.5f, %.5f, %.5f) size=%d",
                    names[type], springConstant, anchorX, anchorY, anchorZ, shapeSize);
        }
    }

    private FalconSimulator() {
    }

    /** Moves the device (clamped to the workspace). */
    public static native void moveTo(double x, double y, double z);

    public static native double[] position();

    /**
     * The position the library's device reports now (HAPI's getPosition), metres: the hand as
     * the haptics loop last read it; null when no device runs.
     */
    public static native double[] reportedPosition();

    /** True once the library's device reports the hand where {@link #moveTo} last put it. */
    public static boolean handReported() {
        double[] reported = reportedPosition();
        double[] hand = position();
        return reported != null && reported[0] == hand[0] && reported[1] == hand[1] && reported[2] == hand[2];
    }

    /**
     * Where the library's god-object renderer has its proxy, metres like {@link #position()};
     * null when no device runs. With no shape to stop it the proxy goes 5 % of the way to the
     * device each haptics loop, so it trails a moving hand; before the first loop it reads
     * (-200, -200, -202).
     */
    public static native double[] proxyPosition();

    /**
     * True once the proxy is within the distance (metres, in x and y) of the hand; false when
     * no device runs.
     */
    public static boolean proxyWithin(double distance) {
        double[] proxy = proxyPosition();
        double[] hand = position();
        return proxy != null && Math.hypot(proxy[0] - hand[0], proxy[1] - hand[1]) <= distance;
    }

    /** Sets all four button bits at once. */
    public static native void setButtons(int mask);

    public static native int buttons();

    public static void press(int bits) {
        setButtons(buttons() | bits);
    }

    public static void release(int bits) {
        setButtons(buttons() & ~bits);
    }

    /** True while a library has the device initialised and its haptics loop runs. */
    public static native boolean isRunning();

    /** Haptics loops run so far in this process. */
    public static native long tickCount();

    /**
     * Frames so far while a device runs: on the stand-in the library's button polls from outside
     * the haptics loop, one per frame; on the real HAPI the pictures its windows put on the
     * display, one per buffer swap.
     */
    public static native long frameCount();

    /** Waits until n more haptics loops have run; false on timeout. */
    public static native boolean awaitTicks(long n, long timeoutMillis);

    /** Waits until n more frames have polled the buttons; false on timeout. */
    public static native boolean awaitFrames(long n, long timeoutMillis);

    /** Transfers (transferObjects) handed to the haptics loop in this process. */
    public static native long transferCount();

    /**
     * Waits until the haptics loop has taken every transfer handed to it so far (HAPI's
     * transferObjects returns before that); false on timeout.
     */
    public static native boolean awaitTransfersTaken(long timeoutMillis);

    /** Seconds since the latest transfer was handed to the haptics loop; -1 before the first. */
    public static native double secondsSinceTransfer();

    /** True when no transfer was handed to the haptics loop in the last seconds. */
    public static boolean noTransferFor(double seconds) {
        double since = secondsSinceTransfer();
        return since < 0 || since >= seconds;
    }

    /**
     * Waits, loop by loop, until no transfer has been handed to the haptics loop for the given
     * seconds; false on timeout or when the loop stops.
     */
    public static boolean awaitNoTransferFor(double seconds, long timeoutMillis) {
        long deadline = System.nanoTime() + timeoutMillis * 1_000_000;
        while (!noTransferFor(seconds)) {
            if (System.nanoTime() > deadline || !awaitTicks(8, timeoutMillis)) return false;
        }
        return true;
    }

    /** Effects that became active in a transfer, not having been active before, in this process. */
    public static native long addEffectCount();

    private static native double[] activeEffectValues();

    /** The effects active in the haptics loop, in the order they were added; null when no device runs. */
    public static List<Effect> activeEffects() {
        double[] v = activeEffectValues();
        if (v == null) return null;
        List<Effect> effects = new ArrayList<>();
        for (int i = 0; i + 6 <= v.length; i += 6) {
            effects.add(new Effect((int) v[i], v[i + 1], v[i + 2], v[i + 3], v[i + 4], (int) v[i + 5]));
        }
        return effects;
    }

    /** The most the simulated motors give, newtons (the Falcon's rated 2 lbf). */
    public static final double MAX_FORCE = 8.9;

    /** The force the motors gave in the latest loop: what the device was handed, cut to MAX_FORCE. */
    public static native double[] outputForce();

    /**
     * One haptics loop in the force trace: its time (seconds of a steady clock), the force the
     * motors gave (newtons, as {@link #outputForce()}) and the hand the loop read (metres).
     */
    public record ForceSample(double time, double fx, double fy, double fz, double x, double y, double z) {
        public double magnitude() {
            return Math.sqrt(fx * fx + fy * fy + fz * fz);
        }

        /** The size of the change in force from the sample before, newtons. */
        public double stepFrom(ForceSample before) {
            return Math.sqrt(sq(fx - before.fx) + sq(fy - before.fy) + sq(fz - before.fz));
        }

        public boolean sameHand(ForceSample other) {
            return x == other.x && y == other.y && z == other.z;
        }

        private static double sq(double v) {
            return v * v;
        }
    }

    /** Starts the force trace afresh: from now on it records every haptics loop again. */
    public static native void clearForceTrace();

    private static native double[] forceTraceValues();

    /**
     * The force trace since {@link #clearForceTrace()}, one sample per haptics loop, oldest
     * first; it keeps the latest 32768 loops (about half a minute).
     */
    public static List<ForceSample> forceTrace() {
        double[] v = forceTraceValues();
        List<ForceSample> samples = new ArrayList<>(v.length / 7);
        for (int i = 0; i + 7 <= v.length; i += 7)
            samples.add(new ForceSample(v[i], v[i + 1], v[i + 2], v[i + 3], v[i + 4], v[i + 5], v[i + 6]));
        return samples;
    }

    /** Loops, over all runs, that handed the device a force that is not finite (the motors then give 0). */
    public static native long nonFiniteForceCount();

    /** The largest finite force the device was handed over all runs, before its own cut to MAX_FORCE. */
    public static native double largestForce();

    /** The device's measured loop rate in loops per second. */
    public static native double hapticsRate();

    /**
     * The haptics loop's timing since the last {@link #resetLoopStats()} or the device's start,
     * seconds: periods measured, mean and longest period, the mean and longest work of one loop
     * (the device read, the effects, the renderer and the output), the same work as processor
     * time, without the time the haptics thread waited for a processor, and the periods within
     * 0.5 ms of the nominal one.
     */
    public record LoopStats(long periods, double meanPeriod, double maxPeriod, double meanWork, double maxWork,
            double meanProcessorWork, double maxProcessorWork, long periodsWithinHalfMs) { }

    private static native double[] loopStatValues();

    public static LoopStats loopStats() {
        double[] v = loopStatValues();
        return new LoopStats((long) v[0], v[1], v[2], v[3], v[4], v[5], v[6], (long) v[7]);
    }

    public static native void resetLoopStats();

    /** True when the X display shows a window with this title (top level or framed). */
    public static native boolean windowExists(String title);

    /**
     * Asks the top-level window with this title to close, as a window manager does when the
     * user clicks its close button (WM_DELETE_WINDOW). False when there is no such window.
     */
    public static native boolean closeWindow(String title);
}
