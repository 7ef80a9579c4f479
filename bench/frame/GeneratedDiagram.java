package veltra.bench.frame;

import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import veltra.haptics.Edge;
import veltra.haptics.Node;

/**
 * A diagram of the given size spread over a window: nodes on a jittered grid, edges
 * between random pairs of nodes, one in three with a bend, in all three stipple patterns.
 * The same sizes always give the same diagram.
 */
public final class GeneratedDiagram {
    public final List<Node> nodes = new ArrayList<>();
    public final List<Edge> edges = new ArrayList<>();

    public GeneratedDiagram(int nodeCount, int edgeCount, int width, int height) {
        Random random = new Random(nodeCount * 31L + edgeCount);
        int columns = (int) Math.ceil(Math.sqrt(nodeCount * (double) width / height));
        int rows = (int) Math.ceil((double) nodeCount / columns);
        double cellWidth = (width - 40.0) / columns, cellHeight = (height - 40.0) / rows;
        for (int i = 0; i < nodeCount; i++) {
            double x = 20 + (i % columns + 0.2 + 0.6 * random.nextDouble()) * cellWidth;
            double y = 20 + (i / columns + 0.2 + 0.6 * random.nextDouble()) * cellHeight;
            nodes.add(new Node(i + 1, "N" + i, x, y));
        }
        int[] patterns = {Edge.SOLID, Edge.DOTTED, Edge.DASHED};
        for (int k = 0; k < edgeCount; k++) {
            Node a = nodes.get(random.nextInt(nodeCount));
            Node b = nodes.get(random.nextInt(nodeCount));
            Edge e = k % 3 == 0
                    ? Edge.between(100_000 + k, "E" + k, a, b, (a.x + b.x) / 2 + 15, (a.y + b.y) / 2 - 15)
                    : Edge.between(100_000 + k, "E" + k, a, b);
            e.stipplePattern = patterns[random.nextInt(patterns.length)];
            edges.add(e);
        }
    }
}
