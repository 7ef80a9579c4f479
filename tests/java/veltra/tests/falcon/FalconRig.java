package veltra.tests.falcon;

import java.util.ArrayList;
import java.util.List;
import java.util.StringJoiner;
import veltra.haptics.Edge;
import veltra.haptics.HapticCommand;
import veltra.haptics.HapticListenerThread;
import veltra.haptics.Node;
import veltra.haptics.Tarnwell;
import veltra.sim.FalconSimulator;

/**
 * Tarnwell running in this JVM on the simulated Falcon, with a listener that records every
 * command, and the moves and presses a test makes. Window 800 x 600: one pixel is 0.000125
 * device units, the touch reach (0.0025) 20 pixels and the drag step (0.01) 80 pixels.
 */
final class FalconRig {
    static final int WIDTH = 800;
    static final int HEIGHT = 600;

    final Tarnwell falcon = new Tarnwell();
    private final List<HapticCommand> commands = new ArrayList<>();
    private final HapticListenerThread listener;
    /** What the Java side does on a command after recording it, on the listener thread while the library waits. */
    volatile java.util.function.Consumer<HapticCommand> reaction = c -> { };

    FalconRig() throws InterruptedException {
        // On the real HAPI the simulated Falcon registers itself with HAPI as this loads it.
        FalconSimulator.isRunning();
        listener = new HapticListenerThread(c -> {
            synchronized (commands) {
                commands.add(c);
                commands.notifyAll();
            }
            reaction.accept(c);
        });
        listener.startListening();
        falcon.setListener(listener);
    }

    boolean start() throws InterruptedException {
        return falcon.start(WIDTH, HEIGHT);
    }

    /** Shuts the library down and prints its result. */
    void finish() throws InterruptedException {
        falcon.shutdown();
        print("result", String.valueOf(falcon.result()));
        listener.stopListening();
    }

    static void print(String key, String value) {
        System.out.println(key + "=" + value);
    }

    // --- the diagram (window pixels, y down) ---

    static Node node(int hapticId, double x, double y) {
        Node n = new Node(hapticId + 1000, "node " + hapticId, x, y);
        n.hapticId = hapticId;
        return n;
    }

    static Edge edge(int hapticId, Node a, Node b, double... bends) {
        Edge e = Edge.between(hapticId + 1000, "edge " + hapticId, a, b, bends);
        e.hapticId = hapticId;
        return e;
    }

    /** Replaces the diagram and marks it changed, under the Haptics monitor. */
    void setDiagram(List<Node> nodes, List<Edge> edges) {
        synchronized (falcon) {
            falcon.currentNodes = new ArrayList<>(nodes);
            falcon.currentEdges = new ArrayList<>(edges);
            falcon.collectionsChanged = true;
        }
    }

    // --- the device ---

    static double deviceX(double px) {
        return 0.1 * px / WIDTH - 0.05;
    }

    static double deviceY(double py) {
        return 0.1 * (HEIGHT - py) / WIDTH - 0.05;
    }

    static double pixelX(double x) {
        return 10.0 * WIDTH * (x + 0.05);
    }

    static double pixelY(double y) {
        return HEIGHT - 10.0 * WIDTH * (y + 0.05);
    }

    /** Moves the device over a window pixel and lets the library see it. */
    void moveToPixel(double px, double py) {
        FalconSimulator.moveTo(deviceX(px), deviceY(py), 0);
        settle();
    }

    void press(int bits) {
        FalconSimulator.press(bits);
        settle();
    }

    void release(int bits) {
        FalconSimulator.release(bits);
        settle();
    }

    /**
     * Waits until a whole frame has run with the latest device state and the loop runs with
     * what it handed over: the library's device reports the hand where it was put, a loop that
     * began after the buttons were set has ended, frames have run since, and the loop has taken
     * the frames' transfers and run once with them. Commands reach the listener within the
     * frame that sends them.
     */
    static void settle() {
        long deadline = System.nanoTime() + 10_000_000_000L;
        while (!FalconSimulator.handReported()) {
            if (System.nanoTime() > deadline || !FalconSimulator.awaitTicks(1, 10_000))
                throw new AssertionError("the device does not report the hand");
        }
        awaitFramesAndTransfers();
        // A rebuild while the device still blends to the scene before waits for that blend
        // (0.1 s and 0.02 s for the loop to take it): past that, frames hand its effects over.
        while (!FalconSimulator.noTransferFor(SWITCH_WAIT)) {
            if (!FalconSimulator.awaitNoTransferFor(SWITCH_WAIT, 10_000)) throw new AssertionError("the haptics loop stopped");
            awaitFramesAndTransfers();
        }
    }

    /** A little longer than the library holds a rebuild back while the device blends to the scene before. */
    private static final double SWITCH_WAIT = 0.13;

    private static void awaitFramesAndTransfers() {
        if (!FalconSimulator.awaitTicks(2, 10_000) || !FalconSimulator.awaitFrames(3, 10_000)
                || !FalconSimulator.awaitTransfersTaken(10_000) || !FalconSimulator.awaitTicks(2, 10_000))
            throw new AssertionError("the haptics loop or the frames stopped");
    }

    /**
     * Waits until the haptics loop has run for longer than the library blends one scene's
     * forces into the next (0.1 s) since now: after {@link #settle()}, the force is then the
     * new scene's in full.
     */
    static void awaitForcesSettled() {
        FalconSimulator.clearForceTrace();
        long deadline = System.nanoTime() + 10_000_000_000L;
        while (true) {
            List<FalconSimulator.ForceSample> trace = FalconSimulator.forceTrace();
            if (trace.size() > 1 && trace.get(trace.size() - 1).time() - trace.get(0).time() > 0.15) return;
            if (System.nanoTime() > deadline || !FalconSimulator.awaitTicks(16, 10_000))
                throw new AssertionError("the haptics loop stopped");
        }
    }

    /**
     * Waits, loop by loop, until the renderer's proxy is within the distance (metres, x and y)
     * of the hand; false on timeout or when no device runs.
     */
    static boolean awaitProxyWithin(double distance, long timeoutMillis) {
        long deadline = System.nanoTime() + timeoutMillis * 1_000_000;
        while (!FalconSimulator.proxyWithin(distance)) {
            if (System.nanoTime() > deadline || !FalconSimulator.awaitTicks(1, timeoutMillis)) return false;
        }
        return true;
    }

    static void frames(int n) {
        if (!FalconSimulator.awaitFrames(n, 10_000)) throw new AssertionError("frames stopped");
    }

    // --- what came back ---

    /** Waits until a command with this code has come since the last {@link #takeCommands()}; false on timeout. */
    boolean awaitCommand(char cmd, long timeoutMillis) throws InterruptedException {
        long deadline = System.nanoTime() + timeoutMillis * 1_000_000;
        synchronized (commands) {
            while (commands.stream().noneMatch(c -> c.cmd() == cmd)) {
                long left = (deadline - System.nanoTime()) / 1_000_000;
                if (left <= 0) return false;
                commands.wait(left);
            }
        }
        return true;
    }

    /** The commands since the last call, as "c id" or "c id x y startX startY" (pixels, one decimal), joined by '|'. */
    String takeCommands() {
        StringJoiner out = new StringJoiner("|");
        synchronized (commands) {
            for (HapticCommand c : commands) {
                String s = c.cmd() + " " + c.diagramElementID();
                if (c.x() != 0 || c.y() != 0 || c.startX() != 0 || c.startY() != 0)
                    s += String.format(" %.1f %.1f %.1f %.1f", c.x(), c.y(), c.startX(), c.startY());
                out.add(s);
            }
            commands.clear();
        }
        return out.toString();
    }

    /** The active effects: "line k=100 n=4", "point k=20 n=2", "spring k=200 at=x,y" (anchor in pixels). */
    static String effects() {
        StringJoiner out = new StringJoiner("|");
        List<FalconSimulator.Effect> effects = FalconSimulator.activeEffects();
        if (effects == null) return "none running";
        for (FalconSimulator.Effect e : effects) {
            switch (e.type()) {
                case FalconSimulator.LINE_SET_CONSTRAINT -> out.add("line k=" + number(e.springConstant()) + " n=" + e.shapeSize());
                case FalconSimulator.POINT_SET_CONSTRAINT -> out.add("point k=" + number(e.springConstant()) + " n=" + e.shapeSize());
                case FalconSimulator.SPRING -> out.add(String.format("spring k=%s at=%.1f,%.1f", number(e.springConstant()),
                        pixelX(e.anchorX()), pixelY(e.anchorY())));
                default -> out.add(e.toString());
            }
        }
        return out.toString();
    }

    private static String number(double v) {
        return v == Math.rint(v) ? String.valueOf((long) v) : String.valueOf(v);
    }

    boolean collectionsChanged() {
        synchronized (falcon) {
            return falcon.collectionsChanged;
        }
    }
}
