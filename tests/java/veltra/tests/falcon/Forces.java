package veltra.tests.falcon;

import java.util.List;
import veltra.haptics.Edge;
import veltra.haptics.Node;
import veltra.sim.FalconSimulator;

/**
 * The force the device should output for a scenario's diagram (FalconScenario's unless
 * given), worked out here from the Java diagram: edgeK towards the nearest point of any
 * edge segment, 20 towards the nearest
 * node, and springK towards the spring's anchor (a node, or the first segment's middle of
 * edge 201 when the anchor node is null and springK is not 0), the sum cut to the most the
 * device gives, in its direction.
 */
final class Forces {
    private Forces() {
    }

    /** "ok" when the simulator's output, once the scene's forces have settled, matches within 1e-9 N and is at least 0.01 N, else both vectors. */
    static String check(double edgeK, double springK, Node springNode) {
        return check(FalconScenario.NODES, FalconScenario.EDGES, edgeK, springK, springNode, 0.01);
    }

    /** The same for another diagram, with the least force that counts as one. */
    static String check(List<Node> nodes, List<Edge> edges, double edgeK, double springK, Node springNode,
            double leastForce) {
        FalconRig.awaitForcesSettled();
        double[] p = FalconSimulator.position();
        double[] expected = new double[2];
        double[] edge = nearestOnEdges(p, edges);
        double[] node = nearestNode(p, nodes);
        for (int i = 0; i < 2; i++) {
            expected[i] = edgeK * (edge[i] - p[i]) + 20 * (node[i] - p[i]);
        }
        if (springK != 0) {
            double[] anchor = springNode != null
                    ? new double[] {FalconRig.deviceX(springNode.x), FalconRig.deviceY(springNode.y)}
                    : firstSegmentMiddle(FalconScenario.AB);
            for (int i = 0; i < 2; i++) expected[i] += springK * (anchor[i] - p[i]);
        }
        double magnitude = Math.hypot(expected[0], expected[1]);
        if (magnitude > FalconSimulator.MAX_FORCE)
            for (int i = 0; i < 2; i++) expected[i] *= FalconSimulator.MAX_FORCE / magnitude;
        double[] f = FalconSimulator.outputForce();
        boolean ok = Math.abs(f[0] - expected[0]) < 1e-9 && Math.abs(f[1] - expected[1]) < 1e-9 && Math.abs(f[2]) < 1e-9
                && Math.hypot(f[0], f[1]) >= leastForce;
        return ok ? "ok" : String.format("expected (%.6f, %.6f, 0) but was (%.6f, %.6f, %.6f)", expected[0], expected[1], f[0], f[1], f[2]);
    }

    private static double[] nearestNode(double[] p, List<Node> nodes) {
        double[] best = null;
        for (Node n : nodes) {
            double[] q = {FalconRig.deviceX(n.x), FalconRig.deviceY(n.y)};
            if (best == null || dist(p, q) < dist(p, best)) best = q;
        }
        return best;
    }

    private static double[] nearestOnEdges(double[] p, List<Edge> edges) {
        double[] best = null;
        for (Edge e : edges) {
            for (int i = 0; i < e.size; i++) {
                for (int j = i; j < e.size; j++) {
                    if (!e.adjMatrix[i].get(j)) continue;
                    double[] q = closestOnSegment(p, device(e, i), device(e, j));
                    if (best == null || dist(p, q) < dist(p, best)) best = q;
                }
            }
        }
        return best;
    }

    private static double[] firstSegmentMiddle(Edge e) {
        for (int i = 0; i < e.size; i++)
            for (int j = i; j < e.size; j++)
                if (e.adjMatrix[i].get(j)) {
                    double[] a = device(e, i), b = device(e, j);
                    return new double[] {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2};
                }
        throw new IllegalArgumentException("edge without segments");
    }

    private static double[] device(Edge e, int i) {
        return new double[] {FalconRig.deviceX(e.xs[i]), FalconRig.deviceY(e.ys[i])};
    }

    private static double[] closestOnSegment(double[] p, double[] a, double[] b) {
        double dx = b[0] - a[0], dy = b[1] - a[1];
        double l2 = dx * dx + dy * dy;
        double t = l2 == 0 ? 0 : Math.max(0, Math.min(1, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l2));
        return new double[] {a[0] + t * dx, a[1] + t * dy};
    }

    private static double dist(double[] a, double[] b) {
        return Math.hypot(a[0] - b[0], a[1] - b[1]);
    }
}
