package veltra.tests.omni;

import veltra.haptics.Edge;
import veltra.haptics.Node;
import veltra.sim.OmniSimulator;

/**
 * Touch, motion and button events of Pellmoor, driven through the simulated Omni in the
 * mode named by the first argument. Prints "key=value" lines that the suite checks; the
 * values are the commands Java received, as "s 1,t 1".
 *
 * <p>The window is 600 pixels high, so one world unit is 300 pixels; the simulator maps a
 * world unit to about 35 mm of the device workspace. Nodes hold the proxy within 4 mm
 * (35 pixels), edges within 20 mm (170 pixels) in the default mode.
 */
public final class HapticEventsScenario {
    public static void main(String[] args) throws Exception {
        OmniSession s = OmniSession.start();
        switch (args[0]) {
            case "node" -> node(s);
            case "edgeFromNode" -> edgeFromNode(s, false);
            case "edgeFromNodeToggleOff" -> edgeFromNode(s, true);
            case "unannounced" -> unannounced(s);
            case "attractionTarget" -> attractionTarget(s);
            case "button2" -> button2(s);
            case "clickTiming" -> clickTiming(s);
            default -> throw new IllegalArgumentException(args[0]);
        }
        s.finish();
    }

    private static void node(OmniSession s) throws InterruptedException {
        Node a = s.node(7, 300, 300);
        s.frames(2);
        int m = s.mark();
        s.moveTo(a.x, a.y);
        OmniSession.print("touch", s.commandsSince(m));
        m = s.mark();
        s.moveTo(300, 20);
        OmniSession.print("leave", s.commandsSince(m));
    }

    // An edge from node A to node B; the stylus comes onto A, where the edge ends too, and
    // then slides along the edge. With the toggle off, edges run into their nodes only
    // during an attraction, so one is requested, towards a node far away.
    private static void edgeFromNode(OmniSession s, boolean toggleOff) throws InterruptedException {
        Node a = s.node(1, 150, 300);
        Node b = s.node(2, 450, 300);
        Node far = s.node(3, 550, 30);
        s.edge(Edge.between(10, "A-B", a, b), Edge.SOLID);
        s.frames(2);
        int m = s.mark();
        if (toggleOff) {
            s.click(2);
            s.omni.attractTo(far.hapticId);
            s.frames(4);
        }
        OmniSession.print("before", s.commandsSince(m));
        m = s.mark();
        s.moveTo(a.x, a.y);
        OmniSession.print("onNode", s.commandsSince(m));
        // 0.5 world units along the edge: far beyond 0.03 and beyond the node's hold.
        m = s.mark();
        s.moveTo(300, 300);
        OmniSession.print("alongEdge", s.commandsSince(m));
        m = s.mark();
        s.moveTo(300, 20);
        OmniSession.print("leave", s.commandsSince(m));
    }

    // Node and edge are touched together; only the node is announced. Leaving both at
    // once sends one 'u', for the node.
    private static void unannounced(OmniSession s) throws InterruptedException {
        Node a = s.node(1, 150, 300);
        Node b = s.node(2, 450, 300);
        Edge ab = s.edge(Edge.between(10, "A-B", a, b), Edge.SOLID);
        s.frames(2);
        int m = s.mark();
        s.moveTo(a.x, a.y);
        OmniSession.print("onNode", s.commandsSince(m));
        OmniSession.print("edgeTouched", OmniSimulator.isTouching(ab.hapticId));
        m = s.mark();
        s.moveTo(a.x, 20);
        OmniSession.print("leave", s.commandsSince(m));
        OmniSession.print("edgeTouchedAfter", OmniSimulator.isTouching(ab.hapticId));
    }

    private static void attractionTarget(OmniSession s) throws InterruptedException {
        Node a = s.node(1, 150, 300);
        Node b = s.node(2, 450, 300);
        Edge ab = s.edge(Edge.between(10, "A-B", a, b), Edge.SOLID);
        s.frames(2);
        s.omni.attractTo(ab.hapticId);
        s.frames(4);
        int m = s.mark();
        s.moveTo(a.x, a.y);
        OmniSession.print("onNode", s.commandsSince(m));
    }

    private static String snapOf(Edge e) {
        OmniSimulator.Shape shape = OmniSimulator.getShape(e.hapticId);
        return shape == null ? "none" : Double.toString(shape.snapDistance);
    }

    // Button 2 flips the edge mode anywhere, also on a plane; button 1 on a plane is no click.
    private static void button2(OmniSession s) throws InterruptedException {
        Node a = s.node(1, 150, 300);
        Node b = s.node(2, 450, 300);
        Edge ab = s.edge(Edge.between(10, "A-B", a, b), Edge.SOLID);
        s.frames(2);
        OmniSession.print("snapAtStart", snapOf(ab));
        int m = s.mark();
        s.click(2);
        OmniSession.print("firstPress", s.commandsSince(m));
        OmniSession.print("snapAfterFirst", snapOf(ab));
        m = s.mark();
        s.click(2);
        OmniSession.print("secondPress", s.commandsSince(m));
        OmniSession.print("snapAfterSecond", snapOf(ab));

        // Pushed below the diagram plane in a free corner, the proxy rests on the lower plane.
        s.moveTo(30, 30, -0.2);
        int[] touched = OmniSimulator.getTouchedShapes();
        OmniSession.print("onPlane", touched.length == 1 ? Integer.toString(touched[0]) : java.util.Arrays.toString(touched));
        m = s.mark();
        s.click(2);
        OmniSession.print("button2OnPlane", s.commandsSince(m));
        long singles = HapticProbe.singleClicks();
        s.click(1);
        Thread.sleep(300);
        s.frames(2);
        OmniSession.print("button1OnPlaneClicks", HapticProbe.singleClicks() - singles);
        // The same press in free space is a click (one that selects nothing).
        s.moveTo(30, 30);
        OmniSession.print("touchedInFreeSpace", OmniSimulator.getTouchedShapes().length);
        singles = HapticProbe.singleClicks();
        m = s.mark();
        s.click(1);
        Thread.sleep(300);
        s.frames(2);
        OmniSession.print("button1FreeClicks", HapticProbe.singleClicks() - singles);
        OmniSession.print("button1FreeCommands", s.commandsSince(m));
    }

    // On a touched node a single click selects ('c') and a double click inspects ('i').
    private static void clickTiming(OmniSession s) throws InterruptedException {
        Node a = s.node(5, 300, 300);
        s.frames(2);
        s.moveTo(a.x, a.y);

        int m = s.mark();
        long pressed = System.nanoTime();
        OmniSimulator.click(1);
        OmniSession.Received c = s.await(m, 'c', 3000);
        OmniSession.print("singleDelayMs", c == null ? "none" : Long.toString((c.nanos() - pressed) / 1_000_000));
        Thread.sleep(300);
        s.frames(2);
        OmniSession.print("single", s.commandsSince(m));

        m = s.mark();
        long doubles = HapticProbe.doubleClicks();
        OmniSimulator.click(1);
        Thread.sleep(150);
        OmniSimulator.click(1);
        Thread.sleep(400);
        s.frames(2);
        OmniSession.print("double", s.commandsSince(m));
        OmniSession.print("doubleClicks", HapticProbe.doubleClicks() - doubles);

        // Presses further apart than the window are two single clicks.
        m = s.mark();
        OmniSimulator.click(1);
        Thread.sleep(300);
        OmniSimulator.click(1);
        Thread.sleep(400);
        s.frames(2);
        OmniSession.print("apart", s.commandsSince(m));
    }
}
