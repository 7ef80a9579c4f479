package veltra.tests.clicks;

import static veltra.tests.clicks.ClickSession.FREE;
import static veltra.tests.clicks.ClickSession.ON_AB;

import java.util.concurrent.atomic.AtomicBoolean;
import veltra.haptics.Edge;
import veltra.haptics.Node;
import veltra.haptics.Pellmoor;
import veltra.sim.OmniSimulator;

/**
 * A Java side whose element disappears while the library still works with it. Each mode
 * should leave the library running as if the element had never been touched or chosen;
 * the scenario prints the commands of the whole run ("commands=s1 t1 ...") once the click
 * was handled, and ends the run.
 *
 * <pre>
 *   selectRemovedNode   the touched node is removed before its click is handled
 *   inspectRemovedEdge  the touched edge is removed before its double click is handled
 *   dropRemovedEdge     the carried edge vanishes when it is looked up twice in a row
 * </pre>
 *
 * <p>The removals happen in the listener while the library waits for it: the button
 * presses are queued on a touch report and so reach the library together in the next
 * frame, whose shapes still include the element; button 2 among them makes the library
 * send 'g', on which the element is removed, before the click is resolved in that frame.
 */
public final class FailureScenario {
    public static void main(String[] args) {
        ClickSession.main(args, a -> {
            ClickSession s = switch (a[0]) {
                case "selectRemovedNode" -> selectRemovedNode();
                case "inspectRemovedEdge" -> inspectRemovedEdge();
                case "dropRemovedEdge" -> dropRemovedEdge();
                default -> throw new IllegalArgumentException(a[0]);
            };
            s.settle();
            System.out.println("commands=" + s.codes(0));
            s.stop();
        });
    }

    private static void remove(ClickSession s, Node n) {
        synchronized (s.omni) {
            s.omni.currentNodes.remove(n);
        }
    }

    private static void remove(ClickSession s, Edge e) {
        synchronized (s.omni) {
            s.omni.currentEdges.remove(e);
        }
    }

    private static ClickSession selectRemovedNode() throws Exception {
        ClickSession s = ClickSession.start(new Pellmoor(), false);
        AtomicBoolean pressed = new AtomicBoolean();
        s.before = c -> {
            if (c.cmd() == 't' && c.diagramElementID() == 1 && !pressed.getAndSet(true)) {
                OmniSimulator.click(1);
                OmniSimulator.click(2);
            }
            if (c.cmd() == 'g') {
                remove(s, s.a);
                // Past the double-click window, so the press resolves as a single click in this frame.
                sleep(300);
            }
        };
        s.moveTo(s.a);
        s.expect(0, 'u', null); // the node has left the frame
        return s;
    }

    private static ClickSession inspectRemovedEdge() throws Exception {
        ClickSession s = ClickSession.start(new Pellmoor(), false);
        int m = s.mark();
        s.moveTo(s.a);
        s.expect(m, 't', 1);
        // From empty space onto the edge, so that it is the edge touched last; the node
        // touched last is no longer under the proxy.
        s.moveTo(FREE);
        AtomicBoolean pressed = new AtomicBoolean();
        s.before = c -> {
            if (c.cmd() == 't' && c.diagramElementID() == 10 && !pressed.getAndSet(true)) {
                OmniSimulator.click(1);
                OmniSimulator.click(1);
                OmniSimulator.click(2);
            }
            if (c.cmd() == 'g') remove(s, s.ab);
        };
        m = s.mark();
        s.moveTo(ON_AB);
        s.expect(m, 'u', null); // the edge has left the frame
        return s;
    }

    /**
     * A host whose edge, once armed, vanishes when it is looked up twice in a row: the drop
     * asks whether the carried element is a node, then whether it is an edge, and then reads
     * it. Each frame asks about the carried element (node, then edge) and, for the friction,
     * whether the edge touched last still exists; so that no frame looks the carried edge up
     * twice in a row, the edge touched last is another one.
     */
    static final class VanishingEdgeHost extends Pellmoor {
        volatile int vanishing = -1;
        private String lastLookUp = "";

        @Override
        public Node getNodeFromID(int hapticId) {
            lastLookUp = "node " + hapticId;
            return super.getNodeFromID(hapticId);
        }

        @Override
        public Edge getEdgeFromID(int hapticId) {
            String lookUp = "edge " + hapticId;
            boolean again = lookUp.equals(lastLookUp);
            lastLookUp = lookUp;
            if (hapticId == vanishing && again) {
                synchronized (this) {
                    currentEdges.removeIf(e -> e.hapticId == hapticId);
                }
                return null;
            }
            return super.getEdgeFromID(hapticId);
        }
    }

    /** The middle of edge AC, 100 pixels from both of its nodes and from edge AB. */
    private static final double[] ON_AC = {100, 180};

    private static ClickSession dropRemovedEdge() throws Exception {
        VanishingEdgeHost host = new VanishingEdgeHost();
        ClickSession s = ClickSession.start(host, false);
        int m = s.mark();
        s.moveTo(ON_AB);
        s.expect(m, 't', 10);
        m = s.mark();
        s.click();
        s.expect(m, 'c', 10);
        // Touch AC last, from free space (where AB no longer holds the proxy).
        s.moveTo(FREE);
        m = s.mark();
        s.moveTo(ON_AC);
        s.expect(m, 't', 11);
        s.moveTo(FREE);
        // Carry AB, the element selected last, and drop it.
        s.omni.requestPickUp(s.ab.hapticId);
        s.frames(3);
        if (ClickSession.effect("HL_EFFECT_SPRING") == null)
            throw new AssertionError("the pick-up starts the spring; effects " + OmniSimulator.getEffects());
        host.vanishing = s.ab.hapticId;
        s.click();
        return s;
    }

    private static void sleep(long ms) {
        try {
            Thread.sleep(ms);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
