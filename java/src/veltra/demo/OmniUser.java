package veltra.demo;

import java.util.function.BooleanSupplier;

import veltra.sim.OmniSimulator;

/**
 * A user with the simulated Phantom Omni: the stylus's button 1 selects, drops and, pressed
 * twice quickly, asks for information; button 2 switches the edge mode. The hand goes
 * where the diagram shows a place (the library's world point of a Java pixel) and follows
 * the device's pull when asked to.
 *
 * <p>The library keeps the diagram in an OpenGL world one unit of which is half the window
 * height; the device works in millimetres of its workspace, fitted to that world.
 */
public final class OmniUser extends ScriptedUser {
    /** How far the hand goes along the pull in one step, in millimetres. */
    private static final double YIELD_STEP_MM = 1.5;
    /** Beside an edge at this distance the edge holds the hand in one mode (snap 20 mm) and not in the other (3.5 mm). */
    private static final double BESIDE_EDGE_MM = 8;
    private static final long FRAME_TIMEOUT_MILLIS = 5000;

    private final int height;

    public OmniUser(int width, int height) {
        this.height = height;
    }

    @Override
    public String windowTitle() {
        return "Veltra Diagram Haptics";
    }

    @Override
    public double[] position() {
        double[] w = OmniSimulator.getDevicePositionWorld();
        return new double[] {w[0] * height / 2, -w[1] * height / 2};
    }

    @Override
    public double[] proxyPosition() {
        double[] w = OmniSimulator.getProxyPositionWorld();
        return new double[] {w[0] * height / 2, -w[1] * height / 2};
    }

    @Override
    public void placeAt(double x, double y) throws TourFailure, InterruptedException {
        frames(1); // the mapping to the world exists from the first frame on
        if (!OmniSimulator.moveDeviceToDiagramPixel(x, y)) throw new TourFailure("the Omni library drew no frame");
        frames(3);
    }

    @Override
    protected void stepTo(double x, double y) throws TourFailure, InterruptedException {
        OmniSimulator.moveDeviceToDiagramPixel(x, y);
        frames(2);
    }

    private static void frames(int n) throws TourFailure, InterruptedException {
        if (!OmniSimulator.waitFrames(n, FRAME_TIMEOUT_MILLIS))
            throw new TourFailure("the Omni library ran no frame for " + FRAME_TIMEOUT_MILLIS / 1000 + " s");
    }

    @Override
    public double[] force() {
        return OmniSimulator.getOutputForce();
    }

    @Override
    public void click() throws TourFailure, InterruptedException {
        OmniSimulator.pressButton(1);
        frames(2);
        OmniSimulator.releaseButton(1);
        frames(2);
    }

    /** Two presses that reach the library in one frame, well within its 200 ms double-click window. */
    @Override
    public void inspect() throws TourFailure, InterruptedException {
        OmniSimulator.doubleClick(1);
        frames(3);
    }

    @Override
    public void toggleEdgeMode() throws TourFailure, InterruptedException {
        OmniSimulator.click(2);
        frames(3);
    }

    @Override
    public boolean feelsPull() {
        for (OmniSimulator.Effect e : OmniSimulator.getEffects()) {
            if (e.type.equals("HL_EFFECT_SPRING") || e.type.equals("HL_EFFECT_CONSTANT")) return true;
        }
        return false;
    }

    @Override
    public String edgeModeName(int value) {
        return value == 1 ? "Strong edges" : "Light edges";
    }

    @Override
    public String inspectWords() {
        return "double-clicks";
    }

    @Override
    public double besideEdgePixels() {
        double[] m = OmniSimulator.getWorldToWorkspace();
        double mmPerWorldUnit = Math.sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
        return BESIDE_EDGE_MM / mmPerWorldUnit * height / 2;
    }

    @Override
    public void settle() throws TourFailure, InterruptedException {
        frames(5);
    }

    /**
     * Follows the pull of the device's effects, not the whole output force: a user led
     * to a target pushes through the magnetic edges on the way, which hold the proxy and
     * would otherwise keep the hand where it is. The strongest pull returned is what the
     * device gave (its output force, after the cut at its maximum), not the effects' sum.
     */
    @Override
    public double yieldToPull(BooleanSupplier arrived, long timeoutMillis) throws TourFailure, InterruptedException {
        long deadline = System.nanoTime() + timeoutMillis * 1_000_000;
        double strongest = 0;
        while (!arrived.getAsBoolean()) {
            if (System.nanoTime() > deadline)
                throw new TourFailure("the pull did not lead the hand there within " + timeoutMillis / 1000 + " s");
            double[] given = OmniSimulator.getOutputForce();
            strongest = Math.max(strongest, Math.hypot(given[0], given[1]));
            double[] p = OmniSimulator.getDevicePosition();
            double[] f = pull(p);
            double len = Math.hypot(f[0], f[1]);
            if (len > 1e-6)
                OmniSimulator.moveDevice(p[0] + f[0] / len * YIELD_STEP_MM, p[1] + f[1] / len * YIELD_STEP_MM, p[2]);
            frames(2);
            Thread.sleep(STEP_PAUSE_MILLIS);
        }
        return strongest;
    }

    /**
     * The force of the effects that pull, in workspace axes and newtons: a constant force
     * along its direction and a spring towards its anchor. The friction of dotted and
     * dashed edges is left out: it only resists the motion, so a hand that went with it
     * would step back against the pull, then forward again, to and fro across the edges.
     */
    private static double[] pull(double[] device) {
        double[] f = new double[2];
        for (OmniSimulator.Effect e : OmniSimulator.getEffects()) {
            if (e.type.equals("HL_EFFECT_CONSTANT")) {
                f[0] += e.direction[0] * e.magnitude;
                f[1] += e.direction[1] * e.magnitude;
            } else if (e.type.equals("HL_EFFECT_SPRING")) {
                f[0] += (e.position[0] - device[0]) * e.gain;
                f[1] += (e.position[1] - device[1]) * e.gain;
            }
        }
        return f;
    }
}
