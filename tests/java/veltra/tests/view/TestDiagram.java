package veltra.tests.view;

import java.util.ArrayList;
import java.util.List;
import veltra.haptics.Edge;
import veltra.haptics.Node;
import veltra.haptics.Pellmoor;

/**
 * The known diagram of the picture tests, in Java window pixels. It fits a 640 x 480 and
 * an 800 x 400 window and keeps clear of both window centres, where the simulated
 * device's proxy rests.
 */
final class TestDiagram {
    private TestDiagram() {
    }

    static final double[][] NODES = {{80, 60}, {560, 60}, {80, 340}, {560, 340}};

    /** An edge as a chain of points (its nodes at both ends) with a stipple pattern. */
    record Chain(String name, int pattern, double[]... points) {
    }

    static final List<Chain> EDGES = List.of(
            new Chain("A-B solid", Edge.SOLID, NODES[0], NODES[1]),
            new Chain("C-D dotted", Edge.DOTTED, NODES[2], NODES[3]),
            new Chain("A-C dashed", Edge.DASHED, NODES[0], NODES[2]),
            new Chain("B-D solid with a bend", Edge.SOLID, NODES[1], new double[] {460, 200}, NODES[3]));

    /** Adds the diagram to a running library, each element with a haptic id of its own. */
    static void addTo(Pellmoor omni) throws InterruptedException {
        List<Node> nodes = new ArrayList<>();
        for (int i = 0; i < NODES.length; i++) {
            Node n = new Node(i + 1, "N" + i, NODES[i][0], NODES[i][1]);
            n.hapticId = omni.newHapticId();
            nodes.add(n);
        }
        List<Edge> edges = new ArrayList<>();
        for (int k = 0; k < EDGES.size(); k++) {
            Chain chain = EDGES.get(k);
            double[][] p = chain.points();
            double[] bends = new double[2 * (p.length - 2)];
            for (int i = 1; i < p.length - 1; i++) {
                bends[2 * (i - 1)] = p[i][0];
                bends[2 * (i - 1) + 1] = p[i][1];
            }
            Edge e = Edge.between(100 + k, chain.name(), nodeAt(nodes, p[0]), nodeAt(nodes, p[p.length - 1]), bends);
            e.stipplePattern = chain.pattern();
            e.hapticId = omni.newHapticId();
            edges.add(e);
        }
        synchronized (omni) {
            omni.currentNodes.addAll(nodes);
            omni.currentEdges.addAll(edges);
        }
    }

    private static Node nodeAt(List<Node> nodes, double[] p) {
        for (Node n : nodes) if (n.x == p[0] && n.y == p[1]) return n;
        throw new IllegalArgumentException("no node at " + p[0] + ", " + p[1]);
    }
}
