package veltra.tests.omni;

import static veltra.sim.OmniSimulator.EVENT_TOUCH;

import java.util.ArrayList;
import veltra.haptics.Edge;
import veltra.haptics.Node;
import veltra.sim.OmniSimulator;
import veltra.testkit.SteadyEffects;

/**
 * The editor removes an element at a known point of the frame in which the device reports
 * something about it (delay 0), or of the frame after (delay 1), through the simulator's
 * event check hook. Arguments: the path, the delay and, optionally, "replace" for a new
 * list without the element in place of the old one. Prints "during" (the commands from
 * the start of the path until the frames after the removal), "spring" for the carry, and
 * "next" (the commands when the hand then touches node B).
 *
 * <pre>
 *   touchNode  the hand comes onto node D; D is removed before the touch is delivered
 *   touchEdge  the hand comes onto edge E away from its nodes
 *   lateEdge   the hand slides from node A along E; E is removed before the motion that
 *              would announce it is delivered
 *   select     a single click on D; D is removed just before the click is handled
 *   inspect    a double click on D, the same
 *   carry      D is carried; D is removed in the frame whose spring starts
 * </pre>
 *
 * <p>The diagram, in a 600 x 600 window: A (150, 300) and C (450, 300) joined by edge E; D
 * (500, 520) and B (300, 60) alone, both beyond E's 170-pixel hold.
 */
public final class RemovedElementScenario {
    private static final long SCRIPT_MS = 20_000;

    private final OmniSession s;
    private final Node a, c, d, b;
    private final Edge e;
    private final boolean replaceList;

    private RemovedElementScenario(OmniSession s, boolean replaceList) throws InterruptedException {
        this.s = s;
        this.replaceList = replaceList;
        a = s.node(1, 150, 300);
        c = s.node(3, 450, 300);
        d = s.node(4, 500, 520);
        b = s.node(2, 300, 60);
        e = s.edge(Edge.between(10, "A-C", a, c), Edge.SOLID);
        s.frames(2);
    }

    public static void main(String[] args) throws Exception {
        OmniSession s = OmniSession.start();
        RemovedElementScenario scenario = new RemovedElementScenario(s, args.length > 2 && args[2].equals("replace"));
        int delay = Integer.parseInt(args[1]);
        int m = s.mark();
        switch (args[0]) {
            case "touchNode" -> scenario.touch(scenario.d, delay);
            case "touchEdge" -> scenario.touch(scenario.e, delay);
            case "lateEdge" -> scenario.lateEdge(delay);
            case "select" -> scenario.select(delay);
            case "inspect" -> scenario.inspect(delay);
            case "carry" -> scenario.carry(delay);
            default -> throw new IllegalArgumentException(args[0]);
        }
        s.frames(4);
        OmniSession.print("during", s.commandsSince(m));
        m = s.mark();
        s.moveTo(scenario.b.x, scenario.b.y);
        OmniSession.print("next", s.commandsSince(m));
        s.finish();
    }

    /** Removes the element from its list, or with "replace" puts a new list without it in place. */
    private void remove(Object element) {
        synchronized (s.omni) {
            if (!replaceList) {
                if (element instanceof Node n) s.omni.currentNodes.remove(n);
                else s.omni.currentEdges.remove((Edge) element);
            } else if (element instanceof Node n) {
                ArrayList<Node> nodes = new ArrayList<>(s.omni.currentNodes);
                nodes.remove(n);
                s.omni.currentNodes = nodes;
            } else {
                ArrayList<Edge> edges = new ArrayList<>(s.omni.currentEdges);
                edges.remove((Edge) element);
                s.omni.currentEdges = edges;
            }
        }
    }

    private static int hapticId(Object element) {
        return element instanceof Node n ? n.hapticId : ((Edge) element).hapticId;
    }

    private static void moveTo(double x, double y) {
        if (!OmniSimulator.moveDeviceToDiagramPixel(x, y)) throw new IllegalStateException("no frame yet");
    }

    /** The point of the element the hand comes onto: a node's place, or the middle of E. */
    private double[] placeOf(Object element) {
        return element instanceof Node n ? new double[] {n.x, n.y} : new double[] {300, 300};
    }

    private void touch(Object element, int delay) throws InterruptedException {
        double[] p = placeOf(element);
        CheckSteps steps = new CheckSteps()
                .after(() -> moveTo(p[0], p[1]))
                .beforeEvent(EVENT_TOUCH, hapticId(element), () -> { if (delay == 0) remove(element); });
        if (delay > 0) steps.before(() -> remove(element));
        steps.run(SCRIPT_MS);
    }

    private void lateEdge(int delay) throws InterruptedException {
        s.moveTo(a.x, a.y); // s 1, t 1; E is touched too and waits
        CheckSteps steps = new CheckSteps().after(() -> moveTo(300, 300));
        if (delay > 0) steps.skip(delay);
        steps.before(() -> remove(e)).run(SCRIPT_MS);
    }

    private void select(int delay) throws InterruptedException {
        s.moveTo(d.x, d.y); // s 4, t 4
        long[] delivered = new long[1];
        CheckSteps steps = new CheckSteps()
                .after(() -> {
                    OmniSimulator.pressButton(1);
                    OmniSimulator.releaseButton(1);
                })
                // The press is delivered in this check, and the library takes its time in it.
                .after(() -> delivered[0] = System.nanoTime())
                // Held past the double-click window: the click is handled right after this check.
                .after(() -> {
                    CheckSteps.holdUntil(delivered[0] + 220_000_000L);
                    if (delay == 0) remove(d);
                });
        if (delay > 0) steps.after(() -> remove(d));
        steps.run(SCRIPT_MS);
    }

    private void inspect(int delay) throws InterruptedException {
        s.moveTo(d.x, d.y);
        // Both clicks reach the library in one check, which handles the double click right after it.
        CheckSteps steps = new CheckSteps().after(() -> OmniSimulator.doubleClick(1));
        if (delay > 0) steps.skip(delay);
        steps.after(() -> remove(d)).run(SCRIPT_MS);
    }

    private void carry(int delay) throws InterruptedException {
        s.onCommand(c -> {
            if (c.cmd() == 'c' && c.diagramElementID() == 4) s.omni.requestPickUp(d.hapticId);
        });
        s.moveTo(d.x, d.y);
        CheckSteps steps = new CheckSteps()
                .after(() -> {
                    OmniSimulator.pressButton(1);
                    OmniSimulator.releaseButton(1);
                })
                .beforeWhen(() -> OmniSimulator.getEffectOfType("HL_EFFECT_SPRING") != null,
                        () -> { if (delay == 0) remove(d); });
        if (delay > 0) steps.before(() -> remove(d));
        steps.run(SCRIPT_MS);
        s.frames(4);
        SteadyEffects.await();
        OmniSession.print("spring", OmniSimulator.getEffectOfType("HL_EFFECT_SPRING") == null ? "none" : "running");
        // The carry has ended: this click selects nothing and drops nothing.
        s.click(1);
        s.frames(4);
    }
}
