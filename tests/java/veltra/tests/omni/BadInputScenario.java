package veltra.tests.omni;

import static veltra.tests.omni.OmniSession.print;

import java.util.ArrayList;
import java.util.List;
import veltra.haptics.Edge;
import veltra.haptics.Node;
import veltra.sim.OmniSimulator;
import veltra.tests.input.BadInput;

/**
 * Pellmoor given coordinates it cannot use: each row of BadInput puts one bad value into a
 * node, an edge point or an edge's attraction point, asks for an attraction to that element,
 * moves the stylus over the diagram and then checks that the library still serves: a new
 * haptic id, a pull to the good node A and its touch. Prints per row the forces the
 * simulated Omni gave; the mode "window0" starts with a window of no size.
 */
public final class BadInputScenario {
    public static void main(String[] args) throws Exception {
        switch (args[0]) {
            case "rows" -> rows();
            case "window0" -> window0();
            default -> throw new IllegalArgumentException(args[0]);
        }
    }

    private static void rows() throws InterruptedException {
        OmniSession s = OmniSession.start();
        int idA = s.omni.newHapticId(), idB = s.omni.newHapticId(), idC = s.omni.newHapticId();
        int idE = s.omni.newHapticId();
        print("id.B", idB);
        print("id.E", idE);
        for (BadInput.Row row : BadInput.rows()) {
            Node a = node(1, idA, 150, 300);
            Node b = node(2, idB, 300, 450);
            Node c = node(3, idC, 450, 300);
            Edge e = Edge.between(10, "E", a, c, 300, 150);
            e.hapticId = idE;
            // Usable first, so that each row names its bad element anew.
            setDiagram(s, List.of(a, b, c), List.of(e));
            s.frames(2);
            int target = row.apply(b, e) ? idB : idE;
            setDiagram(s, List.of(a, b, c), List.of(e));
            s.omni.attractTo(target);
            exercise(s);
            print(row.name() + ".serves", serves(s, idA));
            printForces(row.name());
        }
        s.finish();
    }

    private static void window0() throws InterruptedException {
        Sized s = new Sized();
        print("ready", s.omni.start(0, 0));
        OmniSimulator.waitFrames(2, 20_000);
        Node a = node(1, s.omni.newHapticId(), 0, 0);
        synchronized (s.omni) {
            s.omni.currentNodes.add(a);
        }
        s.omni.attractTo(a.hapticId);
        for (double[] p : PLACES) {
            OmniSimulator.moveDevice(p[0], p[1], p[2]);
            OmniSimulator.waitFrames(3, 20_000);
        }
        printForces("window0");
        s.omni.shutdown();
        print("result", s.omni.result());
    }

    /** A Pellmoor started without a session, for sizes the session does not use. */
    private static final class Sized {
        final veltra.haptics.Pellmoor omni = new veltra.haptics.Pellmoor();

        Sized() throws InterruptedException {
            veltra.haptics.HapticListenerThread listener = new veltra.haptics.HapticListenerThread(c -> { });
            listener.startListening();
            omni.setListener(listener);
        }
    }

    /** Device positions in millimetres, over the whole workspace and beyond. */
    private static final double[][] PLACES = {{0, 0, 0}, {-200, -200, -200}, {200, 200, 200}, {-40, 20, 0}, {60, -30, 0}};

    private static Node node(int diagramId, int hapticId, double x, double y) {
        Node n = new Node(diagramId, "N" + diagramId, x, y);
        n.hapticId = hapticId;
        return n;
    }

    private static void setDiagram(OmniSession s, List<Node> nodes, List<Edge> edges) {
        synchronized (s.omni) {
            s.omni.currentNodes = new ArrayList<>(nodes);
            s.omni.currentEdges = new ArrayList<>(edges);
        }
    }

    /** The stylus goes over the diagram, where the bad element would be, and out of the workspace. */
    private static void exercise(OmniSession s) {
        s.moveTo(300, 450);
        s.moveTo(300, 150);
        s.moveTo(375, 225);
        for (double[] p : PLACES) {
            OmniSimulator.moveDevice(p[0], p[1], p[2]);
            s.frames(3);
        }
        s.moveTo(300, 300);
    }

    /** Ids are still answered, an attraction to A pulls, and touching A announces it. */
    private static String serves(OmniSession s, int idA) throws InterruptedException {
        int id = s.omni.newHapticId();
        s.omni.dumpHapticId(id);
        s.moveTo(550, 300);
        s.omni.attractTo(idA);
        s.frames(2);
        long ticks = OmniSimulator.getServoTicks();
        while (OmniSimulator.getServoTicks() < ticks + 2) Thread.onSpinWait();
        double[] f = OmniSimulator.getOutputForce();
        boolean pulls = f[0] < -0.1; // A lies to the left
        int mark = s.mark();
        s.moveTo(150, 300);
        String touch = s.commandsSince(mark);
        return (id > 0 ? "id" : "no id") + ", " + (pulls ? "pulled" : "no pull " + f[0]) + ", "
                + (touch.contains("t 1") ? "touched A" : "not touched: " + touch);
    }

    private static void printForces(String name) {
        print(name + ".nonFinite", OmniSimulator.getNonFiniteForceCount());
        double largest = OmniSimulator.getLargestForce();
        print(name + ".withinMax", largest <= OmniSimulator.MAX_FORCE * (1 + 1e-12) ? "true" : "false: " + largest + " N");
    }
}
