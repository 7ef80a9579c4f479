package veltra.tests.omni;

import java.util.function.BooleanSupplier;
import veltra.haptics.Node;
import veltra.sim.OmniSimulator;
import veltra.testkit.SteadyEffects;

/**
 * Pellmoor under readings of HL that the vendor's documents leave open, chosen through the
 * simulated Omni's control interface: the first argument names the case, the second the
 * readings. Prints "key=value" lines for the suite, as {@link HapticEventsScenario} does.
 */
public final class HlReadingsScenario {
    public static void main(String[] args) throws Exception {
        if (!OmniSimulator.setReadings(args[1])) throw new IllegalArgumentException("unknown readings " + args[1]);
        OmniSession s = OmniSession.start();
        switch (args[0]) {
            case "contactBetweenChecks" -> contactBetweenChecks(s);
            case "queriesOfGoneShapes" -> queriesOfGoneShapes(s);
            case "reusedIdCarried" -> reusedIdCarried(s);
            case "deviceErrorBurst" -> deviceErrorBurst(s);
            case "edgeFriction" -> edgeFriction(s);
            case "nodeOlderEdge" -> nodeOlderEdge(s);
            case "edgeIntoNode" -> edgeIntoNode(s);
            case "attractionPastAnEdge" -> attractionPastAnEdge(s);
            default -> throw new IllegalArgumentException(args[0]);
        }
        s.finish();
    }

    private static void await(BooleanSupplier done, String what) {
        long deadline = System.currentTimeMillis() + 20_000;
        while (!done.getAsBoolean()) {
            if (System.currentTimeMillis() > deadline) throw new IllegalStateException("no " + what + " within 20 s");
            Thread.onSpinWait();
        }
    }

    // The hand comes onto a node and leaves it again while the library is busy elsewhere:
    // touch and untouch wait for the same hlCheckEvents.
    private static void contactBetweenChecks(OmniSession s) throws InterruptedException {
        Node a = s.node(7, 300, 300);
        s.frames(2);
        int m = s.mark();
        OmniSimulator.holdEvents(true);
        OmniSimulator.moveDeviceToDiagramPixel(a.x, a.y);
        await(() -> OmniSimulator.isTouching(a.hapticId), "touch of the node");
        OmniSimulator.moveDeviceToDiagramPixel(300, 20);
        await(() -> !OmniSimulator.isTouching(a.hapticId), "end of the contact");
        OmniSimulator.holdEvents(false);
        // Two checks at least: a touch held back to the next one arrives there.
        s.frames(4);
        OmniSession.print("commands", s.commandsSince(m));
        OmniSession.print("announced", HapticProbe.Scene.now().announcedElement() == 0 ? "none" : "some");
        // The next real contact is announced and left as always.
        m = s.mark();
        s.moveTo(a.x, a.y);
        s.moveTo(300, 20);
        OmniSession.print("again", s.commandsSince(m));
    }

    // Clicks after Java removed the node touched last, and after it removed the edge
    // touched last: the library asks nothing about shapes that are no longer rendered.
    private static void queriesOfGoneShapes(OmniSession s) throws InterruptedException {
        Node a = s.node(1, 150, 300);
        Node b = s.node(2, 450, 300);
        veltra.haptics.Edge ab = s.edge(veltra.haptics.Edge.between(10, "A-B", a, b), veltra.haptics.Edge.SOLID);
        s.frames(2);
        s.moveTo(a.x, a.y);
        s.moveTo(300, 300);
        s.moveTo(300, 20);
        synchronized (s.omni) {
            s.omni.currentNodes.remove(a);
        }
        s.removeEdge(ab);
        s.frames(2);
        int m = s.mark();
        s.click(1);
        Thread.sleep(300);
        s.frames(2);
        OmniSimulator.doubleClick(1);
        s.frames(4);
        OmniSession.print("commands", s.commandsSince(m));
    }

    private static boolean running(String type) {
        SteadyEffects.await();
        return OmniSimulator.getEffectOfType(type) != null;
    }

    /** Java removes the node and gives its id back, then adds a node far away, which may get the same id. */
    private static Node replace(OmniSession s, Node old, int diagramId, double x, double y) throws InterruptedException {
        synchronized (s.omni) {
            s.omni.currentNodes.remove(old);
        }
        s.omni.dumpHapticId(old.hapticId);
        return s.node(diagramId, x, y);
    }

    // An element carried when Java replaces it: the drop reports nothing, for the new
    // element with the old id was never picked up.
    private static void reusedIdCarried(OmniSession s) throws InterruptedException {
        Node a = s.node(1, 150, 300);
        s.frames(2);
        s.onCommand(cmd -> {
            if (cmd.cmd() == 'c') s.omni.requestPickUp(a.hapticId);
        });
        int m = s.mark();
        s.moveTo(a.x, a.y);
        OmniSimulator.click(1);
        s.await(m, 'c', 5000);
        await(() -> running("HL_EFFECT_SPRING"), "the pick-up spring");
        s.moveTo(300, 500);
        Node d = replace(s, a, 4, 500, 100);
        OmniSession.print("sameId", d.hapticId == a.hapticId);
        s.frames(2);
        m = s.mark();
        s.click(1);
        Thread.sleep(300);
        s.frames(4);
        OmniSession.print("afterDrop", s.commandsSince(m));
    }

    // The device raises errors on its own for 50 frames in a row: each one reaches Java,
    // the frames go on, and so does the session.
    private static void deviceErrorBurst(OmniSession s) throws InterruptedException {
        Node a = s.node(5, 300, 300);
        s.frames(2);
        int m = s.mark();
        OmniSimulator.raiseDeviceErrors(0x0203, 7, 1, 50); // HD_EXCEEDED_MAX_VELOCITY
        long deadline = System.currentTimeMillis() + 20_000;
        while (s.since(m).stream().filter(r -> r.command().cmd() == 'e').count() < 50
                && System.currentTimeMillis() < deadline) {
            s.frames(1);
        }
        OmniSession.print("errors", s.since(m).stream().filter(r -> r.command().cmd() == 'e').count());
        m = s.mark();
        s.moveTo(a.x, a.y);
        OmniSession.print("after", s.commandsSince(m));
    }

    /** The largest force along workspace x while the device moves 3 mm along the edge under it, N. */
    private static double forceToSlide(OmniSession s, double x, double y) {
        s.moveTo(x, y);
        double[] start = OmniSimulator.getDevicePosition();
        double largest = 0;
        for (int step = 1; step <= 30; step++) {
            OmniSimulator.moveDevice(start[0] + 0.1 * step, start[1], start[2]);
            long ticks = OmniSimulator.getServoTicks() + 3;
            await(() -> OmniSimulator.getServoTicks() >= ticks, "servo steps");
            largest = Math.max(largest, Math.abs(OmniSimulator.getCouplingForce()[0]));
        }
        return largest;
    }

    // A solid edge holds the proxy with its static friction; a dotted one has none.
    private static void edgeFriction(OmniSession s) throws InterruptedException {
        Node a = s.node(1, 100, 200);
        Node b = s.node(2, 500, 200);
        Node c = s.node(3, 100, 500);
        Node d = s.node(4, 500, 500);
        s.edge(veltra.haptics.Edge.between(10, "A-B", a, b), veltra.haptics.Edge.SOLID);
        s.edge(veltra.haptics.Edge.between(11, "C-D", c, d), veltra.haptics.Edge.DOTTED);
        s.frames(2);
        OmniSession.print("solid", String.format(java.util.Locale.ROOT, "%.2f", forceToSlide(s, 300, 200)));
        OmniSession.print("dotted", String.format(java.util.Locale.ROOT, "%.2f", forceToSlide(s, 300, 500)));
    }

    // An edge whose haptic id is lower than its nodes' (Java made it first) and the hand
    // arriving just beyond its end node: wherever HL lets the edge hold the proxy there,
    // the node is announced, and the edge not, as on any node.
    private static void nodeOlderEdge(OmniSession s) throws InterruptedException {
        Node a = new Node(1, "A", 150, 300);
        Node b = new Node(2, "B", 450, 300);
        veltra.haptics.Edge ab = veltra.haptics.Edge.between(10, "A-B", a, b);
        s.edge(ab, veltra.haptics.Edge.SOLID);
        a.hapticId = s.omni.newHapticId();
        b.hapticId = s.omni.newHapticId();
        synchronized (s.omni) {
            s.omni.currentNodes.add(a);
            s.omni.currentNodes.add(b);
        }
        s.frames(2);
        s.moveTo(300, 20);
        int m = s.mark();
        s.moveTo(b.x + 4, b.y);
        OmniSession.print("beyondNode", s.commandsSince(m));
        OmniSession.print("holder", OmniSimulator.getConstraintShape() == ab.hapticId ? "edge" : "node");
    }

    /** Window pixels a device millimetre spans on the diagram. */
    private static double pixelsPerMm() {
        double[] m = OmniSimulator.getWorldToWorkspace();
        return OmniSession.HEIGHT / 2.0 / Math.sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    }

    /** The hand goes from one diagram point to another in steps of a millimetre, as a hand moves. */
    private static void slide(OmniSession s, double x0, double y0, double x1, double y1) {
        int steps = (int) Math.ceil(Math.hypot(x1 - x0, y1 - y0) / pixelsPerMm());
        for (int i = 1; i <= steps; i++) {
            double t = (double) i / steps;
            OmniSimulator.moveDeviceToDiagramPixel(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
            s.frames(2);
        }
        s.frames(4);
    }

    // The hand follows a strong edge from its middle into its end node and stops 2 mm short
    // of the node's point, within the node's 4 mm: the node holds the proxy and is announced,
    // whichever constraint HL lets hold it there.
    private static void edgeIntoNode(OmniSession s) throws InterruptedException {
        Node a = s.node(1, 150, 300);
        Node b = s.node(2, 450, 300);
        s.edge(veltra.haptics.Edge.between(10, "A-B", a, b), veltra.haptics.Edge.SOLID);
        s.frames(2);
        s.moveTo(300, 20);
        s.moveTo(300, 300);
        int m = s.mark();
        slide(s, 300, 300, b.x - 2 * pixelsPerMm(), b.y);
        OmniSession.print("intoNode", s.commandsSince(m));
        OmniSession.print("onNode", OmniSimulator.isTouching(b.hapticId));
    }

    // An attraction to a node that lies 10 mm from a strong edge holding the proxy, not on
    // it: the hand led to 1 mm from the node ends on the node, and the pull stops there.
    private static void attractionPastAnEdge(OmniSession s) throws InterruptedException {
        double mm = pixelsPerMm();
        Node c = s.node(3, 100, 400);
        Node d = s.node(4, 550, 400);
        Node b = s.node(2, 450, 400 - 10 * mm);
        s.edge(veltra.haptics.Edge.between(11, "C-D", c, d), veltra.haptics.Edge.SOLID);
        s.frames(2);
        s.moveTo(300, 20);
        s.moveTo(300, 400);
        int m = s.mark();
        s.omni.attractTo(b.hapticId);
        s.frames(2);
        slide(s, 300, 400, b.x, b.y + mm);
        OmniSession.print("toNode", s.commandsSince(m));
        OmniSession.print("onNode", OmniSimulator.isTouching(b.hapticId));
        OmniSession.print("pulling", running("HL_EFFECT_CONSTANT"));
    }
}
