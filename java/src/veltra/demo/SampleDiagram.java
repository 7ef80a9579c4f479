package veltra.demo;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

import veltra.haptics.Edge;
import veltra.haptics.Haptics;
import veltra.haptics.Node;
import veltra.haptics.Pellmoor;
import veltra.haptics.Tarnwell;

/**
 * The class diagram of a lending library that the tour explores: six classes and seven
 * associations, solid, dotted and dashed, three of them with bends. Positions are Java
 * pixels of an 800 x 600 window.
 *
 * <p>Elements that do not meet stay well apart, wider than the Falcon's touch reach (20
 * pixels in this window), so the tour's paths touch the elements it names and few others.
 *
 * <p>Diagram ids are unique across nodes and edges. The Omni library names elements by
 * diagram id; the Falcon library by haptic id, which the tour sets to the diagram id, so
 * in both cases a command's element id is a diagram id here.
 */
public final class SampleDiagram {
    public static final int WIDTH = 800;
    public static final int HEIGHT = 600;
    public static final String TITLE = "Lending library";

    /** The two nodes each edge joins, filled as the edges are made. */
    private final Map<Edge, Node[]> ends = new HashMap<>();

    public final Node library = new Node(1, "Library", 400, 100);
    public final Node catalogue = new Node(2, "Catalogue", 160, 220);
    public final Node member = new Node(3, "Member", 640, 220);
    public final Node book = new Node(4, "Book", 300, 420);
    public final Node loan = new Node(5, "Loan", 560, 460);
    public final Node author = new Node(6, "Author", 120, 470);

    public final Edge libraryCatalogue = edge(11, library, catalogue, Edge.SOLID);
    public final Edge libraryMember = edge(12, library, member, Edge.DASHED, 640, 100);
    public final Edge catalogueBook = edge(13, catalogue, book, Edge.SOLID, 160, 420);
    public final Edge bookAuthor = edge(14, book, author, Edge.DOTTED);
    public final Edge memberLoan = edge(15, member, loan, Edge.SOLID);
    public final Edge loanBook = edge(16, loan, book, Edge.DOTTED);
    public final Edge loanLibrary = edge(17, loan, library, Edge.DASHED, 520, 300, 470, 170);

    public final List<Node> nodes = List.of(library, catalogue, member, book, loan, author);
    public final List<Edge> edges = List.of(libraryCatalogue, libraryMember, catalogueBook, bookAuthor, memberLoan,
            loanBook, loanLibrary);

    private Edge edge(int id, Node a, Node b, int pattern, double... bends) {
        Edge e = Edge.between(id, a.name + " to " + b.name, a, b, bends);
        e.stipplePattern = pattern;
        ends.put(e, new Node[] {a, b});
        return e;
    }

    /** Puts the diagram into a running Omni library, each element under a fresh haptic id. */
    public void addTo(Pellmoor omni) throws InterruptedException {
        for (Node n : nodes) n.hapticId = omni.newHapticId();
        for (Edge e : edges) e.hapticId = omni.newHapticId();
        synchronized (omni) {
            omni.currentNodes = new ArrayList<>(nodes);
            omni.currentEdges = new ArrayList<>(edges);
        }
    }

    /** Puts the diagram into a running Falcon library; haptic ids are the diagram ids. */
    public void addTo(Tarnwell falcon) {
        for (Node n : nodes) n.hapticId = n.diagramId;
        for (Edge e : edges) e.hapticId = e.diagramId;
        synchronized (falcon) {
            falcon.currentNodes = new ArrayList<>(nodes);
            falcon.currentEdges = new ArrayList<>(edges);
            falcon.diagramChanged();
        }
    }

    public Node node(int diagramId) {
        for (Node n : nodes) {
            if (n.diagramId == diagramId) return n;
        }
        return null;
    }

    public Edge edge(int diagramId) {
        for (Edge e : edges) {
            if (e.diagramId == diagramId) return e;
        }
        return null;
    }

    /** How the transcript names an element: node "Book", edge "Book to Author". */
    public String describe(int diagramId) {
        Node n = node(diagramId);
        if (n != null) return "node \"" + n.name + "\"";
        Edge e = edge(diagramId);
        if (e != null) return "edge \"" + e.name + "\"";
        return "no element";
    }

    /** What the editor says when an element is touched: its name, and the style of a broken line. */
    public String spokenName(int diagramId) {
        Node n = node(diagramId);
        if (n != null) return n.name;
        Edge e = edge(diagramId);
        if (e == null) return null;
        return e.name + style(e);
    }

    /** What the editor says when an element is inspected. */
    public String inspection(int diagramId, Haptics haptics) {
        synchronized (haptics) {
            Node n = node(diagramId);
            if (n != null) {
                List<String> others = new ArrayList<>();
                for (Edge e : edges) {
                    Node other = otherEnd(e, n);
                    if (other != null) others.add(other.name);
                }
                return n.name + ", " + others.size() + " associations: " + String.join(", ", others);
            }
            Edge e = edge(diagramId);
            if (e == null) return null;
            int bends = e.nodeStart;
            return e.name + style(e) + ", " + (bends == 0 ? "straight" : bends == 1 ? "one bend" : bends + " bends");
        }
    }

    private static String style(Edge e) {
        return e.stipplePattern == Edge.DOTTED ? ", dotted" : e.stipplePattern == Edge.DASHED ? ", dashed" : "";
    }

    /** The node at the other end of the edge from n, or null when the edge does not meet n. */
    public Node otherEnd(Edge e, Node n) {
        Node[] ab = ends.get(e);
        return ab[0] == n ? ab[1] : ab[1] == n ? ab[0] : null;
    }
}
