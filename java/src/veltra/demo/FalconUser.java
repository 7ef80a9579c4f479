package veltra.demo;

import java.util.List;
import java.util.function.BooleanSupplier;

import veltra.sim.FalconSimulator;

/**
 * A user with the simulated Falcon: the grip's four buttons (1 selects and drops, 2 asks
 * for information, 4 switches the edges between soft and firm) and a hand that follows
 * the device's pull when asked to.
 *
 * <p>The Falcon library maps the window's longer side onto 0.1 m of the workspace, centred
 * on the device's origin; the diagram lies in the plane z = 0.
 */
public final class FalconUser extends ScriptedUser {
    /** How far the hand gives way to one newton in one step, in metres. */
    private static final double COMPLIANCE = 0.001;
    private static final double MAX_YIELD_STEP = 0.0015;
    private static final long FRAME_TIMEOUT_MILLIS = 5000;

    private final int width;
    private final int height;

    public FalconUser(int width, int height) {
        this.width = width;
        this.height = height;
    }

    @Override
    public String windowTitle() {
        return "Tarnwell Window";
    }

    private double span() {
        return Math.max(width, height);
    }

    private double[] toDevice(double x, double y) {
        return new double[] {0.1 * x / span() - 0.05, 0.1 * (height - y) / span() - 0.05};
    }

    private double[] toPixels(double[] p) {
        return new double[] {10 * span() * (p[0] + 0.05), height - 10 * span() * (p[1] + 0.05)};
    }

    @Override
    public double[] position() {
        return toPixels(FalconSimulator.position());
    }

    @Override
    public void placeAt(double x, double y) throws TourFailure, InterruptedException {
        double[] d = toDevice(x, y);
        FalconSimulator.moveTo(d[0], d[1], 0);
        frames(3);
    }

    @Override
    protected void stepTo(double x, double y) throws TourFailure, InterruptedException {
        double[] d = toDevice(x, y);
        FalconSimulator.moveTo(d[0], d[1], 0);
        frames(2);
    }

    /**
     * Waits for n frames of the library, so it has seen what the hand did, and until the haptics
     * loop has taken what those frames handed it (HAPI's transferObjects does not wait for that).
     */
    private static void frames(int n) throws TourFailure, InterruptedException {
        if (!FalconSimulator.awaitFrames(n, FRAME_TIMEOUT_MILLIS))
            throw new TourFailure("the Falcon library ran no frame for " + FRAME_TIMEOUT_MILLIS / 1000 + " s");
        if (!FalconSimulator.awaitTransfersTaken(FRAME_TIMEOUT_MILLIS) || !FalconSimulator.awaitTicks(2, FRAME_TIMEOUT_MILLIS))
            throw new TourFailure("the Falcon's haptics loop stopped");
    }

    @Override
    public double[] force() {
        return FalconSimulator.outputForce();
    }

    private static void press(int button) throws TourFailure, InterruptedException {
        FalconSimulator.press(button);
        frames(3);
        FalconSimulator.release(button);
        frames(3);
    }

    @Override
    public void click() throws TourFailure, InterruptedException {
        press(FalconSimulator.BUTTON_1);
    }

    @Override
    public void inspect() throws TourFailure, InterruptedException {
        press(FalconSimulator.BUTTON_2);
    }

    @Override
    public void toggleEdgeMode() throws TourFailure, InterruptedException {
        press(FalconSimulator.BUTTON_4);
    }

    @Override
    public String inspectWords() {
        return "presses the information button";
    }

    /** 2 mm in this window: within the touch reach, so the edge mode decides how firmly it pulls. */
    @Override
    public double besideEdgePixels() {
        return 0.002 / 0.1 * span();
    }

    /**
     * Rests the hand until the library's frames have seen it and the device has ended its blend
     * to the latest scene (0.1 s from the loop that takes it; a scene that came during a blend
     * is handed over after it).
     */
    @Override
    public void settle() throws TourFailure, InterruptedException {
        frames(5);
        while (!FalconSimulator.noTransferFor(BLEND_SECONDS)) {
            if (!FalconSimulator.awaitNoTransferFor(BLEND_SECONDS, FRAME_TIMEOUT_MILLIS))
                throw new TourFailure("the Falcon's haptics loop stopped");
            frames(5);
        }
    }

    /** A little longer than the library's blend from one scene to the next and its wait for the loop. */
    private static final double BLEND_SECONDS = 0.13;

    @Override
    public boolean feelsPull() {
        List<FalconSimulator.Effect> effects = FalconSimulator.activeEffects();
        if (effects == null) return false;
        for (FalconSimulator.Effect e : effects) {
            if (e.type() == FalconSimulator.SPRING) return true;
        }
        return false;
    }

    @Override
    public String edgeModeName(int value) {
        return value == 1 ? "Firm edges" : "Soft edges";
    }

    @Override
    public double yieldToPull(BooleanSupplier arrived, long timeoutMillis) throws TourFailure, InterruptedException {
        long deadline = System.nanoTime() + timeoutMillis * 1_000_000;
        double strongest = 0;
        while (!arrived.getAsBoolean()) {
            if (System.nanoTime() > deadline)
                throw new TourFailure("the pull did not lead the hand there within " + timeoutMillis / 1000 + " s");
            double[] f = force();
            strongest = Math.max(strongest, Math.hypot(f[0], f[1]));
            double dx = f[0] * COMPLIANCE, dy = f[1] * COMPLIANCE;
            double step = Math.hypot(dx, dy);
            if (step > MAX_YIELD_STEP) {
                dx *= MAX_YIELD_STEP / step;
                dy *= MAX_YIELD_STEP / step;
            }
            double[] p = FalconSimulator.position();
            FalconSimulator.moveTo(p[0] + dx, p[1] + dy, 0);
            frames(2);
            Thread.sleep(STEP_PAUSE_MILLIS);
        }
        return strongest;
    }
}
