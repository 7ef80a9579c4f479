package veltra.tests.omni;

import java.util.List;
import veltra.haptics.Edge;
import veltra.haptics.Node;
import veltra.sim.OmniSimulator;
import veltra.sim.OmniSimulator.ForceSample;
import veltra.testkit.SteadyEffects;

/**
 * The force the simulated Omni gives at every servo step while the hand rests, around each
 * event that switches a force on or off, in the group of events named by the first
 * argument. For each event it prints "&lt;event&gt;.step" (the largest change of the force
 * between two consecutive servo steps, N), "&lt;event&gt;.settleMs" (from the first change
 * of the force to the last, ms), "&lt;event&gt;.largest" (the largest force, N),
 * "&lt;event&gt;.final" (the force once it settled, N), "&lt;event&gt;.changes" (the servo steps
 * at which it changed) and "&lt;event&gt;.commands".
 *
 * <p>The hand never moves during a measurement unless the event is a move (the arrival at
 * an attraction target): the simulated stylus stays where it is put, whatever the force.
 * Needs no test build of Pellmoor (no probes), so that the benchmark can run it on an older
 * Pellmoor built on these simulators.
 */
public final class ForceStepsScenario {
    /** A change of the force smaller than this is no change (N). */
    static final double STILL = 0.005;
    private static final char NONE = 0;

    public static void main(String[] args) throws Exception {
        OmniSession s = OmniSession.start();
        switch (args[0]) {
            case "start" -> runStart(s);
            case "attraction" -> attraction(s);
            case "pickUp" -> pickUp(s);
            case "edges" -> edges(s);
            case "slowFrames" -> slowFrames(s);
            default -> throw new IllegalArgumentException(args[0]);
        }
        OmniSession.print("nonFinite", OmniSimulator.getNonFiniteForceCount());
        s.finish();
    }

    /**
     * Runs the event and reports the force trace from just before it until all has settled;
     * with a command code, the event is complete once Java has received that command.
     */
    private static void measure(OmniSession s, String event, char awaited, Runnable action) throws InterruptedException {
        s.frames(2);
        SteadyEffects.await();
        awaitStill();
        int mark = s.mark();
        // The trace starts with the last step before the event.
        long from = OmniSimulator.getServoTicks() - 1;
        action.run();
        if (awaited != 0 && s.await(mark, awaited, 10_000) == null)
            throw new IllegalStateException(event + ": no '" + awaited + "' came");
        s.frames(4);
        SteadyEffects.await();
        awaitServoTicks(OmniSimulator.getServoTicks() + 100);
        report(event, OmniSimulator.getForceTrace(from));
        OmniSession.print(event + ".commands", s.commandsSince(mark));
    }

    static void report(String event, List<ForceSample> trace) {
        double step = 0, largest = 0;
        double firstChange = -1, lastChange = -1;
        int changes = 0;
        for (int i = 0; i < trace.size(); ++i) {
            ForceSample f = trace.get(i);
            largest = Math.max(largest, f.size());
            if (i == 0) continue;
            ForceSample p = trace.get(i - 1);
            double d = Math.sqrt(sq(f.x() - p.x()) + sq(f.y() - p.y()) + sq(f.z() - p.z()));
            step = Math.max(step, d);
            if (d > STILL) {
                ++changes;
                if (firstChange < 0) firstChange = p.millis();
                lastChange = f.millis();
            }
        }
        OmniSession.print(event + ".step", step);
        OmniSession.print(event + ".settleMs", firstChange < 0 ? 0 : lastChange - firstChange);
        OmniSession.print(event + ".largest", largest);
        OmniSession.print(event + ".final", trace.isEmpty() ? 0 : trace.get(trace.size() - 1).size());
        OmniSession.print(event + ".samples", trace.size());
        OmniSession.print(event + ".changes", changes);
    }

    private static double sq(double v) {
        return v * v;
    }

    /** Waits until the servo loop sees the stylus at rest (its velocity is taken over 10 ms). */
    private static void awaitStill() {
        long deadline = System.currentTimeMillis() + 10_000;
        while (true) {
            double[] v = OmniSimulator.getDeviceVelocity();
            if (v[0] == 0 && v[1] == 0 && v[2] == 0) return;
            if (System.currentTimeMillis() > deadline) throw new IllegalStateException("the stylus never came to rest");
            Thread.onSpinWait();
        }
    }

    private static void awaitServoTicks(long ticks) {
        long deadline = System.currentTimeMillis() + 10_000;
        while (OmniSimulator.getServoTicks() < ticks) {
            if (System.currentTimeMillis() > deadline) throw new IllegalStateException("the servo loop stopped");
            Thread.onSpinWait();
        }
    }

    private static void removeNode(OmniSession s, Node n) {
        synchronized (s.omni) {
            s.omni.currentNodes.remove(n);
        }
    }

    /** Millimetres of the device's workspace per pixel of the diagram. */
    private static double mmPerPixel() {
        return OmniSimulator.getWorldToWorkspace()[0] * 2 / OmniSession.HEIGHT;
    }

    /** Puts the stylus on the diagram point of a pixel position, then mm off it along y. */
    private static void placeOff(OmniSession s, double x, double y, double mm) {
        s.moveTo(x, y);
        double[] p = OmniSimulator.getDevicePosition();
        OmniSimulator.moveDevice(p[0], p[1] + mm, p[2]);
        s.frames(4);
    }

    // From the first servo step of the run, with the stylus where the device starts.
    private static void runStart(OmniSession s) {
        s.frames(20);
        SteadyEffects.await();
        report("runStart", OmniSimulator.getForceTrace(0));
    }

    // A pull towards a node 60 mm away, and its end when the stylus gets there.
    private static void attraction(OmniSession s) throws InterruptedException {
        double gap = 60 / mmPerPixel();
        Node target = s.node(1, 300 + gap / 2, 300);
        s.frames(2);
        s.moveTo(300 - gap / 2, 300);
        measure(s, "attractionStart", NONE, () -> s.omni.attractTo(target.hapticId));
        measure(s, "arrival", 't', () -> OmniSimulator.moveDeviceToDiagramPixel(target.x, target.y));
        // A pull towards a node that the editor then removes.
        Node gone = s.node(2, 300 - gap / 2, 300);
        s.frames(2);
        s.omni.attractTo(gone.hapticId);
        measure(s, "targetRemoved", NONE, () -> removeNode(s, gone));
    }

    // Frames 50 ms apart, as drawing a large diagram on a slow machine gives: the pull
    // still grows in small steps.
    private static void slowFrames(OmniSession s) throws InterruptedException {
        double gap = 60 / mmPerPixel();
        Node target = s.node(1, 300 + gap / 2, 300);
        s.frames(2);
        s.moveTo(300 - gap / 2, 300);
        OmniSimulator.setEventCheckHook((delivered, codes, objects) -> {
            if (delivered) return;
            try {
                Thread.sleep(50);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        });
        measure(s, "slowAttraction", NONE, () -> s.omni.attractTo(target.hapticId));
        OmniSimulator.setEventCheckHook(null);
    }

    // The carry spring: its start on a node, and the drop 40 mm away, after which the editor
    // moves the node to where it was dropped.
    private static void pickUp(OmniSession s) throws InterruptedException {
        Node n = s.node(1, 200, 300);
        s.frames(2);
        s.onCommand(cmd -> {
            if (cmd.cmd() == 'c') s.omni.requestPickUp(n.hapticId);
            if (cmd.cmd() == 'm') {
                synchronized (s.omni) {
                    n.x = cmd.x();
                    n.y = cmd.y();
                }
            }
        });
        // Resting 2 mm off the node, which holds the proxy on its point: the spring, anchored
        // there, pulls 0.6 N once it has grown.
        placeOff(s, n.x, n.y, 2);
        measure(s, "pickUpStart", 'c', () -> OmniSimulator.click(1));
        s.moveTo(n.x + 40 / mmPerPixel(), n.y);
        measure(s, "drop", 'm', () -> OmniSimulator.click(1));
        // Carried again, 40 mm away, and removed by the editor.
        int m = s.mark();
        s.moveTo(n.x, n.y);
        OmniSimulator.click(1);
        if (s.await(m, 'c', 10_000) == null) throw new IllegalStateException("no 'c' for the second pick-up");
        // Anchored where the node was: the spring runs before the hand moves off.
        long deadline = System.currentTimeMillis() + 10_000;
        while (OmniSimulator.getEffectOfType("HL_EFFECT_SPRING") == null) {
            if (System.currentTimeMillis() > deadline) throw new IllegalStateException("the second pick-up started no spring");
            s.frames(1);
        }
        s.moveTo(n.x + 40 / mmPerPixel(), n.y);
        measure(s, "carriedRemoved", NONE, () -> removeNode(s, n));
    }

    // The hand 2 mm off a firm edge: button 2 makes the edges soft and firm again, the editor
    // rebuilds the diagram with the geometry under the hand unchanged, then removes the edge.
    private static void edges(OmniSession s) throws InterruptedException {
        Node a = s.node(1, 100, 300);
        Node b = s.node(2, 500, 300);
        Edge e = s.edge(Edge.between(10, "a-b", a, b), Edge.DOTTED);
        s.frames(2);
        Node far = new Node(3, "N3", 580, 20);
        far.hapticId = s.omni.newHapticId();
        placeOff(s, 300, 300, 2);
        measure(s, "edgeSoft", 'g', () -> OmniSimulator.click(2));
        measure(s, "edgeFirm", 'g', () -> OmniSimulator.click(2));
        measure(s, "unchangedRebuild", NONE, () -> {
            synchronized (s.omni) {
                s.omni.currentEdges.remove(e);
                s.omni.currentEdges.add(e);
                s.omni.currentNodes.add(far);
            }
        });
        // The hand rests where the edge holds the proxy; then, pressed 2 mm off it, the
        // constraint's own coupling goes with the edge, a step of the shape, not of an effect.
        s.moveTo(300, 300);
        measure(s, "edgeRemoved", NONE, () -> s.removeEdge(e));
        s.moveTo(300, 150);
        synchronized (s.omni) {
            s.omni.currentEdges.add(e);
        }
        placeOff(s, 300, 300, 2);
        measure(s, "edgeRemovedPressedOff", NONE, () -> s.removeEdge(e));
        // Pressed 5 mm off, the firm edge holds the proxy and the soft one (3.5 mm) lets go.
        s.moveTo(300, 150);
        synchronized (s.omni) {
            s.omni.currentEdges.add(e);
        }
        placeOff(s, 300, 300, 5);
        measure(s, "edgeSoftFartherOff", 'g', () -> OmniSimulator.click(2));
    }
}
