package veltra.tests.omni;

import java.util.ArrayList;
import java.util.List;
import veltra.haptics.Edge;
import veltra.haptics.Node;
import veltra.sim.OmniSimulator;
import veltra.testkit.SteadyEffects;

/**
 * What Pellmoor's haptic frame gives the simulated Omni (plane slab, edge geometry, effects),
 * in the mode named by the first argument. Prints "key=value" lines that the suite checks.
 * Geometry is printed in world coordinates, rounded to 1e-4.
 */
public final class HapticFrameScenario {
    public static void main(String[] args) throws Exception {
        OmniSession s = OmniSession.start();
        switch (args[0]) {
            case "slab" -> slab(s);
            case "friction" -> friction(s);
            case "dashed" -> dashed(s);
            case "segments" -> segments(s);
            case "longEdge" -> longEdge(s);
            case "vanishingEdge" -> vanishingEdge(s);
            case "attraction" -> attraction(s);
            case "spring" -> spring(s);
            default -> throw new IllegalArgumentException(args[0]);
        }
        s.finish();
    }

    private static String rounded(double v) {
        double r = Math.round(v * 10_000) / 10_000.0;
        return Double.toString(r == 0 ? 0.0 : r); // no "-0.0"
    }

    private static String segmentsOf(Edge e) {
        OmniSimulator.Shape shape = OmniSimulator.getShape(e.hapticId);
        if (shape == null) return "none";
        List<String> parts = new ArrayList<>();
        for (int i = 0; i < shape.segments.length; i += 6) {
            parts.add("(" + rounded(shape.segments[i]) + " " + rounded(shape.segments[i + 1]) + ")-("
                    + rounded(shape.segments[i + 3]) + " " + rounded(shape.segments[i + 4]) + ")");
        }
        return String.join(" ", parts);
    }

    /** "gain/magnitude" of the running friction effect, exact. */
    private static String friction() {
        SteadyEffects.await();
        for (OmniSimulator.Effect e : OmniSimulator.getEffects()) {
            if (e.type.equals("HL_EFFECT_FRICTION")) return e.gain + "/" + e.magnitude;
        }
        return "none";
    }

    private static double proxyZ() {
        return OmniSimulator.getProxyPositionWorld()[2];
    }

    private static String touched() {
        return java.util.Arrays.toString(OmniSimulator.getTouchedShapes());
    }

    // The stylus above and below the diagram plane, in an empty corner.
    private static void slab(OmniSession s) throws InterruptedException {
        s.frames(2);
        int[] shapes = OmniSimulator.getFrameShapes();
        OmniSession.print("emptyDiagramShapes", shapes.length);
        OmniSimulator.Shape lower = OmniSimulator.getShape(shapes[0]);
        OmniSimulator.Shape upper = OmniSimulator.getShape(shapes[1]);
        OmniSession.print("lower", lower.touchModel + " " + lower.touchableFace + " " + lower.polygonCount + " "
                + lower.front.stiffness + " " + lower.front.popthrough);
        OmniSession.print("upper", upper.touchModel + " " + upper.touchableFace + " " + upper.polygonCount + " "
                + upper.back.stiffness);
        int m = s.mark();
        s.moveTo(50, 50, 0.3);
        OmniSession.print("aboveProxyZ", proxyZ());
        OmniSession.print("aboveTouched", touched());
        s.moveTo(50, 50, -0.3);
        OmniSession.print("belowProxyZ", proxyZ());
        OmniSession.print("belowTouched", touched());
        s.moveTo(50, 50, 0.3);
        OmniSession.print("backAboveProxyZ", proxyZ());
        OmniSession.print("planeCommands", s.commandsSince(m));
        OmniSession.print("upperId", shapes[1]);
        OmniSession.print("lowerId", shapes[0]);
    }

    // A dotted edge crossed by a solid one. The stylus comes onto the dotted edge, slides to
    // the crossing (both touched, the solid one last), then along the solid edge, off it,
    // and finally onto a node at the dotted edge's end and along the dotted edge again.
    private static void friction(OmniSession s) throws InterruptedException {
        Node left = s.node(1, 20, 300);
        Node right = s.node(2, 580, 300);
        Node top = s.node(3, 300, 20);
        Node bottom = s.node(4, 300, 580);
        Edge dotted = s.edge(Edge.between(10, "dotted", left, right), Edge.DOTTED);
        Edge solid = s.edge(Edge.between(11, "solid", top, bottom), Edge.SOLID);
        s.frames(2);
        OmniSimulator.Shape solidShape = OmniSimulator.getShape(solid.hapticId);
        OmniSimulator.Shape dottedShape = OmniSimulator.getShape(dotted.hapticId);
        OmniSession.print("solidStaticFriction", solidShape.front.staticFriction + "/" + solidShape.back.staticFriction);
        OmniSession.print("dottedStaticFriction", dottedShape.front.staticFriction + "/" + dottedShape.back.staticFriction);
        OmniSession.print("atStart", friction());

        s.moveTo(150, 300);
        OmniSession.print("onDotted", friction());
        s.moveTo(300, 300);
        OmniSession.print("crossingTouched", OmniSimulator.isTouching(dotted.hapticId) + "/" + OmniSimulator.isTouching(solid.hapticId));
        OmniSession.print("atCrossing", friction());
        s.moveTo(300, 90);
        OmniSession.print("onSolidOnly", OmniSimulator.isTouching(dotted.hapticId) + "/" + OmniSimulator.isTouching(solid.hapticId));
        OmniSession.print("onSolid", friction());
        s.moveTo(40, 40);
        OmniSession.print("offEdges", touched());
        OmniSession.print("afterLeaving", friction());

        // On the node at the dotted edge's end both are touched; the texture waits until
        // the stylus has left the node.
        s.moveTo(left.x, left.y);
        OmniSession.print("onNodeTouched", OmniSimulator.isTouching(left.hapticId) + "/" + OmniSimulator.isTouching(dotted.hapticId));
        OmniSession.print("onNode", friction());
        s.moveTo(150, 300);
        OmniSession.print("offNodeOnDotted", friction());
    }

    private static void dashed(OmniSession s) throws InterruptedException {
        Node a = s.node(1, 150, 300);
        Node b = s.node(2, 450, 300);
        s.edge(Edge.between(10, "dashed", a, b), Edge.DASHED);
        s.frames(2);
        s.moveTo(300, 300);
        OmniSession.print("onDashed", friction());
        s.moveTo(300, 20);
        OmniSession.print("afterLeaving", friction());
    }

    // A straight edge between two nodes and one with a bend, in every mode of the segment rule.
    private static void segments(OmniSession s) throws InterruptedException {
        Node a = s.node(1, 150, 150);
        Node b = s.node(2, 450, 150);
        Node c = s.node(3, 150, 450);
        Node d = s.node(4, 450, 450);
        Node far = s.node(5, 580, 20);
        Edge straight = s.edge(Edge.between(10, "a-b", a, b), Edge.SOLID);
        Edge bent = s.edge(Edge.between(11, "c-d", c, d, 300, 540), Edge.SOLID);
        s.frames(2);
        OmniSession.print("default", segmentsOf(straight) + " | " + segmentsOf(bent));

        // Select node c and let Java pick it up: while it is held, edges stop short of the nodes.
        s.onCommand(cmd -> {
            if (cmd.cmd() == 'c') s.omni.requestPickUp(c.hapticId);
        });
        int m = s.mark();
        s.moveTo(c.x, c.y);
        OmniSimulator.click(1);
        s.await(m, 'c', 3000);
        s.frames(4);
        OmniSession.print("heldState", HapticProbe.Scene.now().pickUpState());
        OmniSession.print("holding", segmentsOf(straight) + " | " + segmentsOf(bent));

        // The drop ('m') of a node renders no edge in the next frame, and only in that one.
        long skips = HapticProbe.edgeSkips();
        m = s.mark();
        OmniSimulator.click(1);
        s.await(m, 'm', 3000);
        s.frames(4);
        OmniSession.print("drop", s.since(m).isEmpty() ? "none" : Character.toString(s.since(m).get(0).command().cmd()));
        OmniSession.print("framesWithoutEdges", HapticProbe.edgeSkips() - skips);
        // Off the dropped node: while the device is within a node's snap distance, strong
        // edges keep only that node's point.
        s.moveTo(300, 300);
        OmniSession.print("afterDrop", segmentsOf(straight) + " | " + segmentsOf(bent));

        s.moveTo(300, 20);
        s.click(2);
        OmniSession.print("toggleOff", segmentsOf(straight) + " | " + segmentsOf(bent));
        s.omni.attractTo(far.hapticId);
        s.frames(4);
        OmniSession.print("attractState", HapticProbe.Scene.now().attractState());
        OmniSession.print("toggleOffAttracting", segmentsOf(straight) + " | " + segmentsOf(bent));
    }

    // A chain of five points emits eight vertices; all four segments must reach the device.
    private static void longEdge(OmniSession s) throws InterruptedException {
        Node a = s.node(1, 100, 300);
        Node b = s.node(2, 500, 300);
        Edge chain = s.edge(Edge.between(10, "chain", a, b, 200, 200, 300, 300, 400, 200), Edge.SOLID);
        s.frames(2);
        OmniSimulator.Shape shape = OmniSimulator.getShape(chain.hapticId);
        OmniSession.print("segmentCount", shape.segmentCount());
        OmniSession.print("overflow", shape.feedbackOverflow);
        OmniSession.print("bufferFloats", shape.feedbackBufferFloats);
        s.moveTo(350, 250); // on the third segment
        OmniSession.print("touchedOnThirdSegment", OmniSimulator.isTouching(chain.hapticId));
        OmniSession.print("holder", OmniSimulator.getConstraintShape() == chain.hapticId);
    }

    // Java removes the edge under the stylus: the next frame forgets it and stops the texture.
    private static void vanishingEdge(OmniSession s) throws InterruptedException {
        Node a = s.node(1, 150, 300);
        Node b = s.node(2, 450, 300);
        Edge e = s.edge(Edge.between(10, "dotted", a, b), Edge.DOTTED);
        s.frames(2);
        s.moveTo(300, 300);
        OmniSession.print("onEdge", friction());
        OmniSession.print("lastTouchedEdgeIsIt", HapticProbe.Scene.now().lastTouchedEdge() == e.hapticId);
        s.removeEdge(e);
        s.frames(4);
        OmniSession.print("lastTouchedEdgeAfter", HapticProbe.Scene.now().lastTouchedEdge());
        OmniSession.print("afterRemoval", friction());
    }

    /** World position of a Java pixel position, as the library maps it. */
    private static double[] world(double x, double y) {
        return new double[] {2 * x / OmniSession.HEIGHT, -2 * y / OmniSession.HEIGHT, 0};
    }

    // A pull towards a node far from the stylus, which ends when the stylus gets there; then
    // a request for the node already under the stylus, which needs no pull at all.
    private static void attraction(OmniSession s) throws InterruptedException {
        Node target = s.node(1, 450, 150);
        Node here = s.node(2, 150, 450);
        s.frames(2);
        s.omni.attractTo(target.hapticId);
        s.frames(4);
        SteadyEffects.await();
        OmniSimulator.Effect pull = OmniSimulator.getEffectOfType("HL_EFFECT_CONSTANT");
        OmniSession.print("pull", pull == null ? "none" : pull.gain + "/" + pull.magnitude);
        double[] device = OmniSimulator.getDevicePositionWorld();
        double[] goal = world(target.x, target.y);
        double dx = goal[0] - device[0], dy = goal[1] - device[1], dz = goal[2] - device[2];
        double length = Math.sqrt(dx * dx + dy * dy + dz * dz);
        if (pull != null) {
            double[] d = pull.direction;
            OmniSession.print("directionError", Math.abs(d[0] - dx / length) + Math.abs(d[1] - dy / length) + Math.abs(d[2] - dz / length));
        }
        OmniSession.print("pulling", HapticProbe.Scene.now().attractState());
        int m = s.mark();
        s.moveTo(target.x, target.y);
        SteadyEffects.await();
        OmniSession.print("arrived", s.commandsSince(m) + " " + HapticProbe.Scene.now().attractState() + " "
                + (OmniSimulator.getEffectOfType("HL_EFFECT_CONSTANT") == null ? "stopped" : "running"));

        s.moveTo(here.x, here.y);
        m = s.mark();
        s.omni.attractTo(here.hapticId);
        s.frames(4);
        OmniSession.print("alreadyThere", s.commandsSince(m) + " " + HapticProbe.Scene.now().attractState() + " "
                + (OmniSimulator.getEffectOfType("HL_EFFECT_CONSTANT") == null ? "no pull" : "pull"));
    }

    // The spring of a pick-up is anchored where the proxy was, on the diagram plane: the
    // library gives the world point, the simulator reports it in workspace millimetres.
    private static void spring(OmniSession s) throws InterruptedException {
        Node n = s.node(1, 200, 400);
        s.frames(2);
        s.onCommand(cmd -> {
            if (cmd.cmd() == 'c') s.omni.requestPickUp(n.hapticId);
        });
        int m = s.mark();
        s.moveTo(n.x, n.y);
        double[] proxy = OmniSimulator.getProxyPositionWorld();
        OmniSimulator.click(1);
        s.await(m, 'c', 3000);
        s.frames(4);
        SteadyEffects.await();
        OmniSimulator.Effect spring = OmniSimulator.getEffectOfType("HL_EFFECT_SPRING");
        OmniSession.print("spring", spring == null ? "none" : spring.gain + "/" + spring.magnitude);
        double[] w2w = OmniSimulator.getWorldToWorkspace();
        double[] expected = new double[3];
        for (int r = 0; r < 3; r++) expected[r] = w2w[r] * proxy[0] + w2w[4 + r] * proxy[1] + w2w[12 + r];
        if (spring != null) {
            double error = 0;
            for (int r = 0; r < 3; r++) error += Math.abs(spring.position[r] - expected[r]);
            OmniSession.print("anchorErrorMm", error);
        }
        // The drop asks for a stop; the next frame stops the spring and the pick-up is idle again.
        m = s.mark();
        OmniSimulator.click(1);
        s.await(m, 'm', 3000);
        s.frames(4);
        SteadyEffects.await();
        OmniSession.print("afterDrop", HapticProbe.Scene.now().pickUpState() + " "
                + (OmniSimulator.getEffectOfType("HL_EFFECT_SPRING") == null ? "stopped" : "running"));
    }
}
