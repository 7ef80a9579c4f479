package veltra.bench.latency;

import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import java.util.function.IntSupplier;
import veltra.haptics.Edge;
import veltra.haptics.Haptics;
import veltra.haptics.Node;

/**
 * The diagram of the latency benchmarks, in an 800 x 600 window: the measured node stands
 * alone on the left, the rest of the diagram fills the right (nodes on a grid, joined at
 * random, one edge in three with a bend, in all three stipple patterns). The same sizes
 * always give the same diagram.
 */
public final class LoneTargetDiagram {
    public static final int WIDTH = 800, HEIGHT = 600;
    /** The measured node, and where the hand rests off it, in window pixels. */
    public static final double[] NODE = {60, 400}, AWAY = {60, 240};
    /** The middle of the rest of the diagram, in window pixels. */
    public static final double[] AMONG = {500, 300};

    public final Node target;
    public final List<Node> nodes = new ArrayList<>();
    public final List<Edge> edges = new ArrayList<>();

    /** nodeCount counts the target too; every element gets its haptic id from `ids`. */
    public LoneTargetDiagram(int nodeCount, int edgeCount, String targetName, IntSupplier ids) {
        Random random = new Random(nodeCount * 31L + edgeCount);
        target = new Node(1, targetName, NODE[0], NODE[1]);
        target.hapticId = ids.getAsInt();
        List<Node> others = new ArrayList<>();
        int otherCount = nodeCount - 1;
        double left = 220, top = 20, width = WIDTH - 240.0, height = HEIGHT - 40.0;
        int columns = (int) Math.ceil(Math.sqrt(otherCount * width / height));
        int rows = (int) Math.ceil((double) otherCount / columns);
        for (int i = 0; i < otherCount; i++) {
            double x = left + (i % columns + 0.5) * width / columns, y = top + (i / columns + 0.5) * height / rows;
            Node n = new Node(100 + i, "n" + i, x, y);
            n.hapticId = ids.getAsInt();
            others.add(n);
        }
        int[] patterns = {Edge.SOLID, Edge.DOTTED, Edge.DASHED};
        for (int i = 0; i < edgeCount; i++) {
            Node a = others.get(random.nextInt(otherCount)), b = others.get(random.nextInt(otherCount));
            if (a == b) b = others.get((others.indexOf(a) + 1) % otherCount);
            Edge e = i % 3 == 0
                    ? Edge.between(100_000 + i, "e" + i, a, b, (a.x + b.x) / 2 + 7, (a.y + b.y) / 2 - 7)
                    : Edge.between(100_000 + i, "e" + i, a, b);
            e.stipplePattern = patterns[random.nextInt(patterns.length)];
            e.hapticId = ids.getAsInt();
            edges.add(e);
        }
        nodes.add(target);
        nodes.addAll(others);
    }

    /** Hands the diagram to the library, under its monitor. */
    public void addTo(Haptics library) {
        synchronized (library) {
            library.currentNodes.addAll(nodes);
            library.currentEdges.addAll(edges);
        }
    }
}
