package veltra.haptics;

import java.util.BitSet;

/**
 * A diagram edge as the haptics libraries read it: {@link #size} points in window pixels,
 * the inner points (bends) first and the points where it meets nodes from {@link #nodeStart}
 * on, an adjacency matrix over the points and an OpenGL line-stipple pattern.
 */
public class Edge {
    public static final int SOLID = 0xFFFF;
    public static final int DOTTED = 0xAAAA;
    public static final int DASHED = 0xF0F0;

    public int hapticId;
    public int diagramId;
    public int stipplePattern = SOLID;
    public int size;
    public double[] xs;
    public double[] ys;
    /** Bit j of set i: points i and j are joined by a segment. */
    public BitSet[] adjMatrix;
    /** Where attraction pulls to, in window pixels. */
    public double attractPointX;
    public double attractPointY;
    public int nodeStart;
    /** What the editor says when the edge is touched; not read by the libraries. */
    public String name;

    public Edge(int diagramId, String name) {
        this.diagramId = diagramId;
        this.name = name;
        this.size = 0;
        this.xs = new double[0];
        this.ys = new double[0];
        this.adjMatrix = new BitSet[0];
    }

    /**
     * An edge from node a to node b through the given bends (x0, y0, x1, y1, ...), drawn
     * as the chain a, bend 0, ..., bend n-1, b. Attraction pulls to the middle of the chain.
     */
    public static Edge between(int diagramId, String name, Node a, Node b, double... bends) {
        if (bends.length % 2 != 0) throw new IllegalArgumentException("bends come in x, y pairs");
        Edge e = new Edge(diagramId, name);
        int inner = bends.length / 2;
        e.size = inner + 2;
        e.nodeStart = inner;
        e.xs = new double[e.size];
        e.ys = new double[e.size];
        e.adjMatrix = new BitSet[e.size];
        for (int i = 0; i < e.size; i++) e.adjMatrix[i] = new BitSet(e.size);
        for (int i = 0; i < inner; i++) {
            e.xs[i] = bends[2 * i];
            e.ys[i] = bends[2 * i + 1];
        }
        int ia = inner, ib = inner + 1;
        e.xs[ia] = a.x; e.ys[ia] = a.y;
        e.xs[ib] = b.x; e.ys[ib] = b.y;
        // The chain a, 0, 1, ..., inner-1, b.
        int previous = ia;
        for (int i = 0; i < inner; i++) {
            e.join(previous, i);
            previous = i;
        }
        e.join(previous, ib);
        e.placeAttractPoint();
        return e;
    }

    /** Joins points i and j (both halves of the matrix). */
    public void join(int i, int j) {
        adjMatrix[i].set(j);
        adjMatrix[j].set(i);
    }

    /** Moves the attraction point to the middle of the edge: a middle bend, or the middle of a straight edge. */
    public void placeAttractPoint() {
        if (nodeStart > 0) {
            int middle = (nodeStart - 1) / 2;
            attractPointX = xs[middle];
            attractPointY = ys[middle];
        } else if (size >= 2) {
            attractPointX = (xs[0] + xs[1]) / 2;
            attractPointY = (ys[0] + ys[1]) / 2;
        }
    }

    /** Moves the end points that sit at the node's old position along with the node. */
    public void nodeMoved(double oldX, double oldY, double newX, double newY) {
        for (int i = nodeStart; i < size; i++) {
            if (xs[i] == oldX && ys[i] == oldY) {
                xs[i] = newX;
                ys[i] = newY;
            }
        }
        placeAttractPoint();
    }

    /** Moves the whole edge by (dx, dy). */
    public void translate(double dx, double dy) {
        for (int i = 0; i < size; i++) {
            xs[i] += dx;
            ys[i] += dy;
        }
        attractPointX += dx;
        attractPointY += dy;
    }

    @Override
    public String toString() {
        return name;
    }
}
