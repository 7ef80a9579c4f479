package veltra.tests.clicks;

import static veltra.tests.clicks.ClickSession.FREE;
import static veltra.tests.clicks.ClickSession.FREE_LEFT;
import static veltra.tests.clicks.ClickSession.ON_AB;
import static veltra.tests.clicks.ClickSession.count;

import java.util.Arrays;
import java.util.List;
import java.util.concurrent.atomic.AtomicLong;
import java.util.concurrent.atomic.AtomicReference;
import veltra.haptics.HapticCommand;
import veltra.haptics.Node;
import veltra.haptics.Pellmoor;
import veltra.sim.OmniSimulator;
import veltra.testkit.Check;
import veltra.tests.omni.HapticProbe;

/**
 * Selection, pick-up, carrying, drop and inspection through the simulated device, in the
 * mode named by the first argument:
 *
 * <pre>
 *   node        select a node, carry it ('g' 3 every fifth motion), drop it, select it again
 *   edge        the same for an edge: the drop reports where it was picked up
 *   doubleClick a double click while carrying inspects and cancels
 *   button2     switching the edge mode on while carrying cancels
 *   removed     a drop of an element Java removed meanwhile reports nothing
 *   inspect     double clicks on nothing, an edge before any node, a node, an edge
 *   spring      carried from four corners of the window, the spring pulls the hand back
 *               towards the pick-up point from every side
 * </pre>
 */
public final class PickUpScenario {
    public static void main(String[] args) {
        ClickSession.main(args, a -> {
            ClickSession s = ClickSession.start(new Pellmoor(), !a[0].equals("inspect"));
            switch (a[0]) {
                case "node" -> node(s);
                case "edge" -> edge(s);
                case "doubleClick" -> doubleClick(s);
                case "button2" -> button2(s);
                case "removed" -> removed(s);
                case "inspect" -> inspect(s);
                case "spring" -> spring(s);
                default -> throw new IllegalArgumentException(a[0]);
            }
            s.stop();
        });
    }

    private static final String SPRING = "HL_EFFECT_SPRING";

    /** The proxy where an element was selected, and the spring its pick-up started. */
    private record Carried(double[] proxyWorld, OmniSimulator.Effect spring) {
    }

    /** Touches the element at p, clicks and waits for its 'c' and for the spring the editor's pick-up starts. */
    private static Carried selectAndCarry(ClickSession s, double[] p, int diagramId) throws InterruptedException {
        int m = s.mark();
        s.moveTo(p);
        s.expect(m, 't', diagramId);
        double[] proxy = OmniSimulator.getProxyPositionWorld();
        m = s.mark();
        s.click();
        s.expect(m, 'c', diagramId);
        s.frames(3);
        OmniSimulator.Effect spring = ClickSession.effect(SPRING);
        Check.isTrue(spring != null, "the pick-up starts the spring; effects " + OmniSimulator.getEffects());
        return new Carried(proxy, spring);
    }

    private static void node(ClickSession s) throws Exception {
        s.moveTo(FREE);
        Screen free = Screen.capture("cursor-free");
        Check.equal(0, free.count(Screen::white, FREE, 10), "white at the cursor before any pick-up in " + free);

        Carried carried = selectAndCarry(s, new double[] {s.a.x, s.a.y}, 1);
        double[] proxy = carried.proxyWorld();
        OmniSimulator.Effect spring = carried.spring();
        Check.near(0.3, spring.gain, 1e-9, "spring gain");
        Check.near(0.5, spring.magnitude, 1e-9, "spring magnitude");
        double[] anchor = ClickSession.workspace(new double[] {proxy[0], proxy[1], 0});
        for (int i = 0; i < 3; i++)
            Check.near(anchor[i], spring.position[i], 1e-3, "spring anchor (workspace mm) axis " + i + ": the proxy "
                    + Arrays.toString(proxy) + " on z = 0 is " + Arrays.toString(anchor));

        // Motion events come once the proxy has moved 5 mm; each move here is about 9 mm.
        int m = s.mark();
        for (int move = 1; move <= 10; move++) {
            s.moveTo(move % 2 == 1 ? FREE_LEFT : FREE);
            s.frames(2);
            Check.equal((long) (move / 5), count(s.since(m), 'g', 3), "'g' 3 after " + move + " motion events while carrying: " + s.codes(m));
        }
        Check.equal(0L, count(s.since(m), 'g', null) - count(s.since(m), 'g', 3), "no other 'g' while carrying");

        Screen carrying = Screen.capture("carrying-node");
        Check.isTrue(carrying.count(Screen::white, FREE, 10) >= 6, "a white marker at the cursor while carrying a node in " + carrying);
        Check.equal(0, carrying.count(Screen::red, FREE, 10), "no red marker for a carried node in " + carrying);

        // The drop: 'm' where the device is; the moved node is touched in the very next
        // frame, whose shapes show that it rendered no edge.
        AtomicLong dropFrame = new AtomicLong(-1), touchFrame = new AtomicLong(-1);
        AtomicReference<int[]> touchFrameShapes = new AtomicReference<>();
        s.before = c -> {
            if (c.cmd() == 'm') dropFrame.set(OmniSimulator.getFrameCount());
            if (c.cmd() == 's' && dropFrame.get() >= 0 && touchFrame.get() < 0) {
                touchFrame.set(OmniSimulator.getFrameCount());
                touchFrameShapes.set(OmniSimulator.getFrameShapes());
            }
        };
        double[] device = ClickSession.javaPixels(OmniSimulator.getDevicePositionWorld());
        long skips = HapticProbe.edgeSkips();
        m = s.mark();
        s.click();
        HapticCommand drop = s.expect(m, 'm', 1);
        Check.near(device[0], drop.x(), 1, "drop x (Java pixels)");
        Check.near(device[1], drop.y(), 1, "drop y (Java pixels, from the top)");
        Check.equal(0.0, drop.startX(), "a node drop's startX");
        Check.equal(0.0, drop.startY(), "a node drop's startY");
        s.expect(m, 's', 1);
        s.before = null;
        Check.equal(dropFrame.get() + 1, touchFrame.get(), "the moved node is touched in the frame after the drop");
        int[] shapes = touchFrameShapes.get();
        Check.isTrue(contains(shapes, s.a.hapticId), "the frame after the drop renders the node: " + Arrays.toString(shapes));
        Check.isTrue(!contains(shapes, s.ab.hapticId) && !contains(shapes, s.ac.hapticId),
                "the frame after a node drop renders no edge: " + Arrays.toString(shapes));
        s.frames(3);
        Check.equal(skips + 1, HapticProbe.edgeSkips(), "frames without edges after one node drop");
        Check.isTrue(OmniSimulator.getShape(s.ab.hapticId) != null, "edges are back in the frames after");
        Check.isTrue(ClickSession.effect(SPRING) == null, "the drop stops the spring");
        Check.equal(1L, count(s.since(m), 'm', null), "one 'm' for one drop: " + s.codes(m));

        // Right after the drop, a click on the dropped element selects it again.
        s.editor.setCarryOnSelect(false);
        m = s.mark();
        s.click();
        s.expect(m, 'c', 1);
        s.settle();
        Check.equal(0L, count(s.since(m), 'm', null), "a click after the drop selects, it does not drop: " + s.codes(m));
    }

    private static void edge(ClickSession s) throws Exception {
        double[] pickedUp = ClickSession.javaPixels(selectAndCarry(s, ON_AB, 10).proxyWorld());
        s.moveTo(FREE_LEFT);
        s.moveTo(FREE);
        Screen carrying = Screen.capture("carrying-edge");
        Check.isTrue(carrying.count(Screen::red, FREE, 10) >= 2, "a red marker at the cursor while carrying an edge in " + carrying);
        Check.equal(0, carrying.count(Screen::white, FREE, 10), "no white marker for a carried edge in " + carrying);

        double[] device = ClickSession.javaPixels(OmniSimulator.getDevicePositionWorld());
        long skips = HapticProbe.edgeSkips();
        int m = s.mark();
        s.click();
        HapticCommand drop = s.expect(m, 'm', 10);
        Check.near(device[0], drop.x(), 1, "drop x");
        Check.near(device[1], drop.y(), 1, "drop y");
        Check.near(pickedUp[0], drop.startX(), 1, "an edge drop's startX: where it was picked up");
        Check.near(pickedUp[1], drop.startY(), 1, "an edge drop's startY");
        Check.near(ON_AB[0], drop.startX(), 1, "the pick-up position is the touched point of the edge (x)");
        Check.near(ON_AB[1], drop.startY(), 1, "the pick-up position is the touched point of the edge (y)");
        s.settle();
        Check.equal(skips, HapticProbe.edgeSkips(), "an edge drop keeps the edges in the next frame");
        Check.isTrue(ClickSession.effect(SPRING) == null, "the drop stops the spring");
        // The editor moved the edge by the drag: its middle is now under the device.
        Check.near(FREE[0], s.ab.attractPointX, 1, "the editor moved the edge by the drop (x)");
        Check.near(FREE[1], s.ab.attractPointY, 1, "the editor moved the edge by the drop (y)");
    }

    private static void doubleClick(ClickSession s) throws Exception {
        // Carrying the node while still on it: the double click names it and cancels.
        selectAndCarry(s, new double[] {s.a.x, s.a.y}, 1);
        int m = s.mark();
        s.doubleClick();
        s.expect(m, 'i', 1);
        s.settle();
        Check.isTrue(ClickSession.effect(SPRING) == null, "the double click stops the spring");
        s.moveTo(FREE);
        Screen cancelled = Screen.capture("after-double-click");
        Check.equal(0, cancelled.count(Screen::white, FREE, 10), "no marker after the cancel in " + cancelled);
        // The pick-up is over: a single click is no drop (and selects nothing here).
        s.click();
        s.settle();
        List<HapticCommand> after = s.since(m);
        Check.equal(1L, count(after, 'i', null), "one 'i' for the double click: " + s.codes(m));
        Check.equal(0L, count(after, 'm', null) + count(after, 'c', null), "after the cancel a click neither drops nor selects: " + s.codes(m));

        // Carrying over empty space: nothing to name, still a cancel.
        selectAndCarry(s, new double[] {s.a.x, s.a.y}, 1);
        s.moveTo(FREE);
        m = s.mark();
        s.doubleClick();
        s.settle();
        Check.isTrue(ClickSession.effect(SPRING) == null, "the double click over nothing stops the spring");
        Check.equal(0L, count(s.since(m), 'i', null) + count(s.since(m), 'm', null), "nothing named, nothing dropped: " + s.codes(m));
    }

    private static void button2(ClickSession s) throws Exception {
        int m = s.mark();
        OmniSimulator.click(2);
        s.expect(m, 'g', 0);
        selectAndCarry(s, new double[] {s.a.x, s.a.y}, 1);
        s.moveTo(FREE);
        m = s.mark();
        OmniSimulator.click(2);
        s.expect(m, 'g', 1);
        s.frames(3);
        Check.isTrue(ClickSession.effect(SPRING) == null, "switching the edge mode on stops the spring");
        Screen after = Screen.capture("after-button-2");
        Check.equal(0, after.count(Screen::white, FREE, 10), "no marker after the cancel in " + after);
        s.click();
        s.settle();
        Check.equal(0L, count(s.since(m), 'm', null), "no 'm' after the cancel: " + s.codes(m));
    }

    private static void removed(ClickSession s) throws Exception {
        selectAndCarry(s, ON_AB, 10);
        s.moveTo(FREE);
        synchronized (s.omni) {
            s.omni.currentEdges.remove(s.ab);
        }
        s.frames(3);
        int m = s.mark();
        s.click();
        s.settle();
        Check.isTrue(ClickSession.effect(SPRING) == null, "the drop completes: the spring stops");
        Check.equal(0L, count(s.since(m), 'm', null), "no 'm' for an element that is gone: " + s.codes(m));
        // The pick-up is over: the next single click selects instead of dropping.
        s.moveTo(s.b);
        m = s.mark();
        s.click();
        s.expect(m, 'c', 2);
    }

    private static void inspect(ClickSession s) throws Exception {
        // An edge before any node: nothing.
        s.moveTo(ON_AB);
        int m = s.mark();
        s.doubleClick();
        s.settle();
        Check.equal(0L, count(s.since(m), 'i', null), "no 'i' over an edge before any node was touched: " + s.codes(m));

        s.moveTo(s.a);
        m = s.mark();
        s.doubleClick();
        s.expect(m, 'i', 1);
        s.settle();
        Check.equal(1L, count(s.since(m), 'i', null), "one 'i' for the touched node: " + s.codes(m));

        // Off the node, on the edge: the edge is named. (Reached from empty space, so that
        // the edge is the one touched last; on the node both of its edges were touched.)
        s.moveTo(FREE);
        s.moveTo(ON_AB);
        m = s.mark();
        s.doubleClick();
        s.expect(m, 'i', 10);
        s.settle();
        Check.equal(1L, count(s.since(m), 'i', null), "one 'i' for the touched edge: " + s.codes(m));

        s.moveTo(FREE);
        m = s.mark();
        s.doubleClick();
        s.settle();
        Check.equal(0L, count(s.since(m), 'i', null), "no 'i' when nothing is touched: " + s.codes(m));
    }

    /** Newtons per workspace mm of the pick-up spring (gain 0.3 of the device's 1 N/mm) and its cap (0.5 of 3.3 N). */
    private static final double SPRING_STIFFNESS = 0.3, SPRING_CAP = 0.5 * 3.3;

    private static void spring(ClickSession s) throws Exception {
        Node d = new Node(4, "D", 540, 400);
        d.hapticId = s.omni.newHapticId();
        synchronized (s.omni) {
            s.omni.currentNodes.add(d);
        }
        s.frames(3);
        // Upper left, upper middle, lower left and lower right of the 640 x 480 window.
        for (Node n : List.of(s.a, s.b, s.c, d)) {
            Carried carried = selectAndCarry(s, new double[] {n.x, n.y}, n.diagramId);
            double[] proxy = carried.proxyWorld();
            double[] anchor = ClickSession.workspace(new double[] {proxy[0], proxy[1], 0});
            // The hand 4 mm (within the cap) and 10 mm (beyond it) off the pick-up point, on
            // every side; the diagram plane holds it at the anchor's height.
            double[][] sides = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.6, 0.8}, {-0.8, -0.6}};
            for (double distance : new double[] {4, 10}) {
                for (double[] side : sides) {
                    double[] hand = {anchor[0] + distance * side[0], anchor[1] + distance * side[1], anchor[2]};
                    OmniSimulator.moveDevice(hand[0], hand[1], hand[2]);
                    s.frames(2);
                    // 20 steps at rest: the friction effect, which follows the velocity over
                    // the last 10 ms, has let go; what remains of the effects is the spring.
                    ClickSession.servoSteps(20);
                    double[] force = OmniSimulator.getEffectsForce();
                    double size = Math.min(SPRING_STIFFNESS * distance, SPRING_CAP);
                    String where = "node " + n.name + " at " + n.x + ", " + n.y + ", hand " + distance + " mm off towards "
                            + Arrays.toString(side) + ": force " + Arrays.toString(force);
                    for (int axis = 0; axis < 2; axis++)
                        Check.near(-side[axis] * size, force[axis], 0.02, "spring pull (N) on axis " + axis + ", " + where);
                    Check.near(0, force[2], 0.02, "no spring pull across the diagram plane, " + where);
                }
            }
            // Cancel over empty space: the node stays where it was for the next round.
            OmniSimulator.moveDevice(anchor[0] + 10, anchor[1] + 10, anchor[2]);
            s.frames(2);
            s.doubleClick();
            s.settle();
            Check.isTrue(ClickSession.effect(SPRING) == null, "the double click ends the carry of node " + n.name);
        }
    }

    private static boolean contains(int[] ids, int id) {
        return ids != null && Arrays.stream(ids).anyMatch(v -> v == id);
    }
}
