package veltra.tests.omni;

import veltra.haptics.Edge;
import veltra.haptics.Node;
import veltra.sim.OmniSimulator;
import veltra.testkit.SteadyEffects;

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
        if (args[0].equals("unknownShape")) {
            unknownShape();
            return;
        }
        OmniSession s = OmniSession.start();
        switch (args[0]) {
            case "node" -> node(s);
            case "edgeFromNode" -> edgeFromNode(s, false);
            case "edgeFromNodeToggleOff" -> edgeFromNode(s, true);
            case "unannounced" -> unannounced(s);
            case "attractionTarget" -> attractionTarget(s);
            case "button2" -> button2(s);
            case "clickTiming" -> clickTiming(s);
            case "held" -> held(s);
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

    // Button 2 flips the edge mode anywhere, also on a plane; button 1 on a plane is a click
    // that finds nothing to select.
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
        m = s.mark();
        s.click(1);
        Thread.sleep(300);
        s.frames(2);
        OmniSession.print("button1OnPlaneClicks", HapticProbe.singleClicks() - singles);
        OmniSession.print("button1OnPlaneCommands", s.commandsSince(m));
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

    /** One timed click sequence: returns the commands it produced after the mark. */
    private interface Timed {
        String run(OmniSession s) throws InterruptedException;
    }

    // A stall of the frames longer than this shifts the press times the library sees by
    // more than the sequences' margins (50 ms and more).
    private static final double ALLOWED_STALL_MS = 25;

    /**
     * Runs the sequence until one run was not disturbed by a stall (at most five tries, as a
     * busy machine may stall a JVM for 100 ms), then prints its result and the tries.
     */
    private static void timed(OmniSession s, String key, Timed sequence) throws InterruptedException {
        String result = null;
        int tries = 0;
        while (tries < 5) {
            tries++;
            double stall;
            try (FrameWatch watch = new FrameWatch()) {
                result = sequence.run(s);
                stall = watch.stop();
            }
            // Past the double-click window of whatever came last, before the next try.
            Thread.sleep(250);
            s.frames(2);
            if (stall <= ALLOWED_STALL_MS) break;
            result = null;
        }
        OmniSession.print(key, result == null ? "disturbed" : result);
        OmniSession.print(key + "Tries", tries);
    }

    // On a touched node a single click selects ('c') and a double click inspects ('i').
    private static void clickTiming(OmniSession s) throws InterruptedException {
        Node a = s.node(5, 300, 300);
        s.frames(2);
        s.moveTo(a.x, a.y);

        // Time from the press to the 'c': the window of 200 ms, plus up to a frame or two.
        timed(s, "single", session -> {
            int m = session.mark();
            long pressed = System.nanoTime();
            OmniSimulator.click(1);
            OmniSession.Received c = session.await(m, 'c', 3000);
            return c == null ? "none" : ((c.nanos() - pressed) / 1_000_000) + " ms " + session.commandsSince(m);
        });
        timed(s, "double", session -> {
            int m = session.mark();
            OmniSimulator.click(1);
            Thread.sleep(150);
            OmniSimulator.click(1);
            Thread.sleep(300);
            session.frames(2);
            return session.commandsSince(m);
        });
        // Presses further apart than the window are two single clicks.
        timed(s, "apart", session -> {
            int m = session.mark();
            OmniSimulator.click(1);
            Thread.sleep(300);
            OmniSimulator.click(1);
            Thread.sleep(300);
            session.frames(2);
            return session.commandsSince(m);
        });
    }

    private static String springs() {
        SteadyEffects.await();
        int n = 0;
        for (OmniSimulator.Effect e : OmniSimulator.getEffects()) {
            if (e.type.equals("HL_EFFECT_SPRING")) n++;
        }
        return Integer.toString(n);
    }

    private static long count(OmniSession s, int mark, String command) {
        return s.since(mark).stream().filter(r -> r.toString().equals(command)).count();
    }

    // A node selected with a click and picked up by Java, then moved, then the edge mode
    // switched both ways while it is held.
    private static void held(OmniSession s) throws InterruptedException {
        Node n = s.node(4, 100, 500);
        s.frames(2);
        s.onCommand(cmd -> {
            if (cmd.cmd() == 'c') s.omni.requestPickUp(n.hapticId);
        });
        int m = s.mark();
        s.moveTo(n.x, n.y);
        OmniSimulator.click(1);
        s.await(m, 'c', 3000);
        s.frames(4);
        OmniSession.print("pickedUp", HapticProbe.Scene.now().pickUpState() + " " + springs());

        // Ten moves of 50 pixels (about 6 mm, beyond the 5 mm motion tolerance).
        m = s.mark();
        for (int i = 0; i < 10; i++) s.moveTo(40 + 50 * i, 300);
        OmniSession.print("motionReports", count(s, m, "g 3"));

        m = s.mark();
        s.click(2);
        HapticProbe.Scene scene = HapticProbe.Scene.now();
        OmniSession.print("toggleOff", s.commandsSince(m) + " " + scene.pickUpState() + " " + scene.pickUpPending() + " " + springs());
        m = s.mark();
        s.click(2);
        scene = HapticProbe.Scene.now();
        OmniSession.print("toggleOn", s.commandsSince(m) + " " + scene.pickUpState() + " " + scene.pickUpPending() + " " + springs());

        // Picked up again, a single press drops at once, without waiting for a second press.
        m = s.mark();
        s.moveTo(n.x, n.y);
        OmniSimulator.click(1);
        s.await(m, 'c', 3000);
        s.frames(4);
        m = s.mark();
        long pressed = System.nanoTime();
        long pressFrame = OmniSimulator.getFrameCount();
        OmniSimulator.click(1);
        OmniSession.Received drop = s.await(m, 'm', 3000);
        OmniSession.print("dropDelayMs", drop == null ? "none" : Long.toString((drop.nanos() - pressed) / 1_000_000));
        // The frame under way takes the press, or the next one does.
        OmniSession.print("dropFrames", drop == null ? "none" : Long.toString(drop.frame() - pressFrame));
    }

    /** A Java side that renders a node but cannot find it by its haptic id. */
    static final class ForgetfulPellmoor extends veltra.haptics.Pellmoor {
        @Override
        public Node getNodeFromID(int hapticId) {
            return null;
        }
    }

    // A shape that Java names neither as a node nor as an edge (as for one it removed after
    // the frame that drew it) is taken as never touched: no command, and the run goes on.
    private static void unknownShape() throws InterruptedException {
        OmniSession s = OmniSession.start(new ForgetfulPellmoor());
        Node a = s.node(1, 300, 300);
        s.frames(2);
        OmniSession.print("touching", "now");
        int m = s.mark();
        s.moveTo(a.x, a.y);
        OmniSession.print("touched", OmniSimulator.isTouching(a.hapticId));
        OmniSession.print("commands", s.commandsSince(m));
        OmniSession.print("still", "running");
        s.finish();
    }
}
