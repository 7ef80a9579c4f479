package veltra.haptics;

/** A diagram node as the haptics libraries read it: a position in window pixels (y down). */
public class Node {
    public double x;
    public double y;
    public int hapticId;
    public int diagramId;
    /** What the editor says when the node is touched; not read by the libraries. */
    public String name;

    public Node(int diagramId, String name, double x, double y) {
        this.diagramId = diagramId;
        this.name = name;
        this.x = x;
        this.y = y;
    }

    @Override
    public String toString() {
        return name;
    }
}
