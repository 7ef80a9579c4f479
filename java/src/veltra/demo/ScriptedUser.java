package veltra.demo;

import java.util.function.BooleanSupplier;

/**
 * A user with a simulated device in hand. Places are Java pixels of the diagram window;
 * the user moves the device there in small steps, the way a hand glides, and gives each
 * step time to reach the library.
 */
public abstract class ScriptedUser {
    /** About a hand's pace: a few centimetres of device travel per second. */
    static final double STEP_PIXELS = 4;
    static final long STEP_PAUSE_MILLIS = 8;

    /** The title of the library's window. */
    public abstract String windowTitle();

    /** Where the device is now, in Java pixels. */
    public abstract double[] position();

    /** Where the proxy is now, in Java pixels: where the device rests on what it touches. */
    public double[] proxyPosition() {
        return position();
    }

    /** Puts the device at a pixel at once (to begin from a known place). */
    public abstract void placeAt(double x, double y) throws TourFailure, InterruptedException;

    /** Moves one small step to a pixel and waits until the library has seen it. */
    protected abstract void stepTo(double x, double y) throws TourFailure, InterruptedException;

    /** The force the device gives the hand now, in newtons, in the device's x, y and z. */
    public abstract double[] force();

    /** The force's component along a direction in the window (x right, y down), in newtons. */
    public double forceAlong(double dx, double dy) {
        double[] f = force();
        return (f[0] * dx - f[1] * dy) / Math.hypot(dx, dy); // the window's y grows downwards, the device's upwards
    }

    /** Presses and releases the select button once. */
    public abstract void click() throws TourFailure, InterruptedException;

    /** Asks for information about what is touched (a double click, or the information button). */
    public abstract void inspect() throws TourFailure, InterruptedException;

    /** Presses the edge-mode button once. */
    public abstract void toggleEdgeMode() throws TourFailure, InterruptedException;

    /** True while the device pulls the hand somewhere: towards an attraction target, or back while carrying. */
    public abstract boolean feelsPull();

    /** How the transcript says that the user asks about what is touched. */
    public abstract String inspectWords();

    /**
     * How far beside an edge the user rests to feel the edge mode: near enough for the
     * edge to hold the hand in one mode, in pixels.
     */
    public abstract double besideEdgePixels();

    /** Gives the library a few frames to act on what just happened. */
    public abstract void settle() throws TourFailure, InterruptedException;

    /** The words for the edge-mode values the library reports (0 and 1). */
    public abstract String edgeModeName(int value);

    /** Glides along a chain of pixels, the first being where the hand is. */
    public void glide(double[]... points) throws TourFailure, InterruptedException {
        double[] from = position();
        for (double[] to : points) {
            double dx = to[0] - from[0], dy = to[1] - from[1];
            int steps = Math.max(1, (int) Math.ceil(Math.hypot(dx, dy) / STEP_PIXELS));
            for (int i = 1; i <= steps; i++) {
                stepTo(from[0] + dx * i / steps, from[1] + dy * i / steps);
                Thread.sleep(STEP_PAUSE_MILLIS);
            }
            from = to;
        }
    }

    /**
     * Lets the device lead the hand: each step goes a little way along the force felt, the
     * more the stronger the pull, until {@code arrived} holds.
     *
     * @return the strongest force felt on the way, in newtons
     * @throws TourFailure when the hand has not arrived within the time
     */
    public abstract double yieldToPull(BooleanSupplier arrived, long timeoutMillis)
            throws TourFailure, InterruptedException;

    /** Waits until the condition holds, polling; false on timeout. */
    static boolean await(BooleanSupplier condition, long timeoutMillis) throws InterruptedException {
        long deadline = System.nanoTime() + timeoutMillis * 1_000_000;
        while (!condition.getAsBoolean()) {
            if (System.nanoTime() > deadline) return false;
            Thread.sleep(5);
        }
        return true;
    }
}
