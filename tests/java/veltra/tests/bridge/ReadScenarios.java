package veltra.tests.bridge;

import static veltra.tests.bridge.Scenarios.calls;
import static veltra.tests.bridge.Scenarios.chain;
import static veltra.tests.bridge.Scenarios.edge;
import static veltra.tests.bridge.Scenarios.edgeFill;
import static veltra.tests.bridge.Scenarios.edgeElementRead;
import static veltra.tests.bridge.Scenarios.listCount;
import static veltra.tests.bridge.Scenarios.nearWorld;
import static veltra.tests.bridge.Scenarios.node;
import static veltra.tests.bridge.Scenarios.sameCalls;
import static veltra.tests.bridge.Scenarios.world;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.BitSet;
import java.util.List;
import veltra.haptics.Edge;
import veltra.haptics.Node;
import veltra.tests.bridge.BridgeProbe.EdgeRecord;
import veltra.tests.bridge.BridgeProbe.Frames;
import veltra.tests.bridge.BridgeProbe.Internals;
import veltra.tests.bridge.BridgeProbe.NodeRecord;
import veltra.tests.bridge.BridgeProbe.Point;
import veltra.tests.bridge.BridgeProbe.Variant;
import veltra.testkit.Check;

/** Child JVM: one run of a bridge variant that reads a diagram and checks the records. */
public final class ReadScenarios {
    static final int WIDTH = 400, HEIGHT = 600;

    public static void main(String[] args) {
        Scenarios.main(ReadScenarios.class, args);
    }

    /** The classes, methods and fields, in the binding order with their names and signatures. */
    public static void bindingOrder(Variant variant) {
        List<String> expected = calls("GetObjectClass", "FindClass java/util/BitSet", "FindClass java/util/ArrayList",
                "FindClass veltra/haptics/Node", "FindClass veltra/haptics/Edge",
                "GetMethodID get (I)Ljava/lang/Object;", "GetMethodID size ()I", "GetMethodID get (I)Z");
        if (variant == Variant.FULL)
            expected.addAll(List.of("GetMethodID getNodeFromID (I)Lveltra/haptics/Node;",
                    "GetMethodID getEdgeFromID (I)Lveltra/haptics/Edge;"));
        expected.addAll(List.of("GetFieldID currentEdges Ljava/util/ArrayList;",
                "GetFieldID currentNodes Ljava/util/ArrayList;", "GetFieldID x D", "GetFieldID y D",
                "GetFieldID hapticId I", "GetFieldID diagramId I", "GetFieldID hapticId I", "GetFieldID diagramId I",
                "GetFieldID stipplePattern I", "GetFieldID size I", "GetFieldID xs [D", "GetFieldID ys [D",
                "GetFieldID adjMatrix [Ljava/util/BitSet;", "GetFieldID attractPointX D", "GetFieldID attractPointY D",
                "GetFieldID nodeStart I", "GetFieldID words [J", "GetFieldID wordsInUse I", "GetFieldID size I",
                "GetFieldID elementData [Ljava/lang/Object;"));
        try (BridgeProbe p = BridgeProbe.start(variant, new ProbeHaptics(), WIDTH, HEIGHT, true)) {
            sameCalls(expected, p.trace(), "binding");
            Internals in = p.internals();
            Check.isTrue(!in.nodeListHeld && !in.edgeListHeld, "no list is held before the first count");
            Check.equal(2, in.capacity, "capacity of the new edge record");
            Check.equal(HEIGHT, in.windowHeight, "windowHeight");
        }
    }

    /** The Falcon variant binds no look-ups, so an object without them serves. */
    public static void listsOnlyObject(Variant variant) {
        ListsOnly lists = new ListsOnly();
        lists.currentNodes.add(node(1, 10, 40, 20));
        lists.currentEdges.add(chain(2, 3, 0, 0));
        try (BridgeProbe p = BridgeProbe.start(variant, lists, WIDTH, HEIGHT)) {
            Check.equal(1, p.getNodesNum(), "nodes");
            Check.equal(10, p.getNodeData(0).diagramId, "node diagramId");
            Check.equal(1, p.getEdgesNum(), "edges");
            Check.equal(3, p.getEdgeData(0).size, "edge size");
        }
    }

    public static void emptyNodeList(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        try (BridgeProbe p = BridgeProbe.start(variant, h, WIDTH, HEIGHT, true)) {
            p.trace();
            Check.equal(0, p.getNodesNum(), "nodes of an empty list");
            sameCalls(listCount("currentNodes", false), p.trace(),
                    "count of an empty list, and no element read");
            Internals in = p.internals();
            Check.isTrue(in.nodeListHeld && in.nodeListIsCurrent, "the empty list is held for the element reads");
        }
    }

    /** Java (100, 100) in a 600-pixel-high window is the window point (100, 500) at depth 0. */
    public static void nodeConversion(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        h.currentNodes.add(node(7, 70, 100, 100));
        h.currentNodes.add(node(8, 80, 0, 0));
        h.currentNodes.add(node(9, 90, 400, 200));
        try (BridgeProbe p = BridgeProbe.start(variant, h, WIDTH, HEIGHT, true)) {
            p.trace();
            Check.equal(3, p.getNodesNum(), "nodes");
            p.trace();
            NodeRecord n = p.getNodeData(0);
            sameCalls(calls("GetObjectArrayElement elementData 0", "GetDoubleField x", "GetDoubleField y",
                    "GetIntField hapticId", "GetIntField diagramId", "DeleteLocalRef element"), p.trace(),
                    "node read");
            Check.equal(7, n.hapticId, "hapticId");
            Check.equal(70, n.diagramId, "diagramId");
            nearWorld(world(variant, WIDTH, HEIGHT, 100, 100), n.x, n.y, "Java (100, 100)");
            if (variant == Variant.FULL) {
                Check.near(1.0 / 3, n.x, Scenarios.WORLD_TOLERANCE, "world x of Java x 100, window height 600");
                Check.near(-1.0 / 3, n.y, Scenarios.WORLD_TOLERANCE, "world y of Java y 100, window height 600");
                // Back through the view, on the near plane (world z 1): the flipped window point at depth 0.
                Point w = p.worldToScreen(n.x, n.y, 1);
                Check.isTrue(w.ok, "worldToScreen succeeds");
                Check.near(100, w.x, 1e-4, "window x");
                Check.near(500, w.y, 1e-4, "window y (600 - 100)");
                Check.near(0, w.z, 1e-6, "window depth");
                Point s = p.screenToWorld(100, 500, 0);
                Check.isTrue(s.ok, "screenToWorld succeeds");
                Check.near(n.x, s.x, 1e-12, "same point through screenToWorld x");
                Check.near(n.y, s.y, 1e-12, "same point through screenToWorld y");
                Check.near(1, s.z, Scenarios.WORLD_TOLERANCE, "depth 0 is the near plane, world z 1");
            } else {
                expectAbsent(() -> p.screenToWorld(0, 0, 0), "screenToWorld");
            }

            // Falcon 400 x 200: the corners of the window; full: a window twice as wide as high.
            int width = variant == Variant.FULL ? 1200 : 400, height = variant == Variant.FULL ? 600 : 200;
            p.setWindow(width, height);
            Check.equal(height, p.internals().windowHeight, "windowHeight after the reshape");
            p.getNodesNum();
            NodeRecord topLeft = p.getNodeData(1);
            NodeRecord bottomRight = p.getNodeData(2);
            nearWorld(world(variant, width, height, 0, 0), topLeft.x, topLeft.y, "Java (0, 0)");
            nearWorld(world(variant, width, height, 400, 200), bottomRight.x, bottomRight.y, "Java (400, 200)");
            if (variant == Variant.FALCON) {
                Check.equal(width, p.internals().windowWidth, "windowWidth");
                nearWorld(new double[] {-0.05, 0}, topLeft.x, topLeft.y, "400 x 200: top left");
                nearWorld(new double[] {0.05, -0.05}, bottomRight.x, bottomRight.y, "400 x 200: bottom right");
            } else {
                nearWorld(new double[] {0, 0}, topLeft.x, topLeft.y, "Java (0, 0) is world (0, 0)");
            }
        }
    }

    /** Every field of an edge, the whole square of its matrix, and the order of the calls. */
    public static void edgeRead(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        Edge e = edge(33, 330, 10, 20, 200, 20, 200, 300);
        // One half only for 0-1 and 1-2, a diagonal bit: the bridge reads the square as it stands.
        e.adjMatrix[0].set(1);
        e.adjMatrix[1].set(2);
        e.adjMatrix[2].set(2);
        e.stipplePattern = Edge.DOTTED;
        e.nodeStart = 1;
        e.attractPointX = 50;
        e.attractPointY = 60;
        h.currentEdges.add(e);
        try (BridgeProbe p = BridgeProbe.start(variant, h, WIDTH, HEIGHT, true)) {
            p.trace();
            Check.equal(1, p.getEdgesNum(), "edges");
            EdgeRecord r = p.getEdgeData(0);
            List<String> expected = listCount("currentEdges", false);
            expected.addAll(edgeElementRead(0, 3, true)); // a fresh record holds 2 points
            sameCalls(expected, p.trace(), "count and edge read");

            Check.equal(3, r.size, "size");
            Check.equal(3, r.capacity, "capacity grows to exactly 3");
            Check.equal(33, r.hapticId, "hapticId");
            Check.equal(330, r.diagramId, "diagramId");
            Check.equal(Edge.DOTTED, r.stipplePattern, "stipplePattern");
            Check.equal(1, r.nodeStart, "nodeStart");
            for (int i = 0; i < 3; i++)
                nearWorld(world(variant, WIDTH, HEIGHT, e.xs[i], e.ys[i]), r.xs[i], r.ys[i], "point " + i);
            nearWorld(world(variant, WIDTH, HEIGHT, 50, 60), r.attractPointX, r.attractPointY, "attraction point");
            byte[][] joined = {{0, 1, 0}, {0, 0, 1}, {0, 0, 1}};
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++)
                    Check.equal(joined[i][j], r.adjMatrix[i][j], "adjMatrix[" + i + "][" + j + "]");

            p.getEdgesNum();
            p.trace();
            p.getEdgesNum();
            List<String> again = calls("DeleteLocalRef currentEdges");
            again.addAll(listCount("currentEdges", true));
            sameCalls(again, p.trace(), "a second count drops the first list reference and its array");

            // Twenty points: the rows beyond the edge frame's sixteen go in frames of their own.
            synchronized (h) {
                h.currentEdges.set(0, chain(34, 20, 10, 10));
            }
            p.getEdgesNum();
            p.trace();
            EdgeRecord twenty = p.getEdgeData(0);
            sameCalls(edgeElementRead(0, 20, true), p.trace(), "a 20-point edge read");
            for (int i = 0; i < 20; i++)
                for (int j = 0; j < 20; j++)
                    Check.equal((byte) (Math.abs(i - j) == 1 ? 1 : 0), twenty.adjMatrix[i][j],
                            "20-point adjMatrix[" + i + "][" + j + "]");
        }
    }

    /** An edge of size 0: nothing of its points, everything else. */
    public static void sizeZero(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        Edge first = chain(1, 4, 30, 30);
        Edge empty = new Edge(50, "no points");
        empty.hapticId = 5;
        empty.stipplePattern = Edge.DASHED;
        empty.attractPointX = 30;
        empty.attractPointY = 40;
        empty.nodeStart = 3;
        h.currentEdges.add(first);
        h.currentEdges.add(empty);
        try (BridgeProbe p = BridgeProbe.start(variant, h, WIDTH, HEIGHT)) {
            p.getEdgesNum();
            EdgeRecord before = p.getEdgeData(0);
            EdgeRecord r = p.getEdgeData(1);
            Check.equal(0, r.size, "size");
            Check.equal(4, r.capacity, "capacity stays");
            Check.equal(java.util.Arrays.toString(before.xs), java.util.Arrays.toString(r.xs), "xs stay as they were");
            Check.equal(java.util.Arrays.deepToString(before.adjMatrix), java.util.Arrays.deepToString(r.adjMatrix),
                    "matrix stays as it was");
            Check.equal(5, r.hapticId, "hapticId");
            Check.equal(50, r.diagramId, "diagramId");
            Check.equal(Edge.DASHED, r.stipplePattern, "stipplePattern");
            Check.equal(3, r.nodeStart, "nodeStart");
            nearWorld(world(variant, WIDTH, HEIGHT, 30, 40), r.attractPointX, r.attractPointY, "attraction point");
        }
    }

    /** Edges of 5, 3 and 7 points: capacity 5, 5, 7; after the second only its 3 x 3 corner is its own. */
    public static void capacityGrowth(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        Edge five = chain(1, 5, 10, 10);
        for (int i = 0; i < 5; i++) five.adjMatrix[i].set(0, 5); // all joined
        Edge three = chain(2, 3, 100, 300);
        Edge seven = chain(3, 7, 50, 400);
        h.currentEdges.add(five);
        h.currentEdges.add(three);
        h.currentEdges.add(seven);
        try (BridgeProbe p = BridgeProbe.start(variant, h, WIDTH, HEIGHT)) {
            p.getEdgesNum();
            EdgeRecord r5 = p.getEdgeData(0);
            EdgeRecord r3 = p.getEdgeData(1);
            EdgeRecord r7 = p.getEdgeData(2);
            Check.equal(List.of(5, 5, 7), List.of(r5.capacity, r3.capacity, r7.capacity), "capacities");
            Check.equal(List.of(5, 3, 7), List.of(r5.size, r3.size, r7.size), "sizes");
            for (int i = 0; i < 5; i++) {
                Edge owner = i < 3 ? three : five;
                nearWorld(world(variant, WIDTH, HEIGHT, owner.xs[i], owner.ys[i]), r3.xs[i], r3.ys[i],
                        "after the 3-point edge, point " + i + " is the " + owner.size + "-point edge's");
                for (int j = 0; j < 5; j++) {
                    boolean corner = i < 3 && j < 3;
                    byte expected = (byte) ((corner ? three : five).adjMatrix[i].get(j) ? 1 : 0);
                    Check.equal(expected, r3.adjMatrix[i][j], "after the 3-point edge, adjMatrix[" + i + "][" + j + "]");
                }
            }
            Check.equal(7, r7.xs.length, "reallocated to exactly 7");
            for (int i = 0; i < 7; i++) {
                nearWorld(world(variant, WIDTH, HEIGHT, seven.xs[i], seven.ys[i]), r7.xs[i], r7.ys[i], "point " + i);
                for (int j = 0; j < 7; j++)
                    Check.equal((byte) (seven.adjMatrix[i].get(j) ? 1 : 0), r7.adjMatrix[i][j],
                            "7-point adjMatrix[" + i + "][" + j + "]");
            }
        }
    }

    /** Bits, rows and array entries at or beyond size are never asked for. */
    public static void bitsBeyondSize(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        Edge e = edge(4, 40, 0, 0, 10, 10, 20, 20, 30, 30, 40, 40);
        List<String> gets = new ArrayList<>();
        for (int i = 0; i < 5; i++) {
            e.adjMatrix[i] = new RecordingBitSet(i, gets);
            e.adjMatrix[i].set(0, 5);
        }
        e.size = 3;
        h.currentEdges.add(e);
        try (BridgeProbe p = BridgeProbe.start(variant, h, WIDTH, HEIGHT)) {
            p.getEdgesNum();
            EdgeRecord r = p.getEdgeData(0);
            Check.equal(List.of("0,0", "0,1", "0,2", "1,0", "1,1", "1,2", "2,0", "2,1", "2,2"), gets,
                    "the BitSet.get calls, rows then columns");
            Check.equal(3, r.capacity, "capacity");
            for (byte[] row : r.adjMatrix)
                for (byte b : row) Check.equal((byte) 1, b, "a set bit below size");
        }
    }

    /**
     * Rows of 130 bits (three words) with bits set at and beyond size: plain BitSets give exactly
     * their bits below size; a subclass is asked through its own get, which here answers the
     * opposite of its bits, and a row whose words were cleared again reads as all zero.
     */
    public static void wideRowsOfEveryKind(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        int n = 130;
        double[] points = new double[2 * n];
        for (int i = 0; i < n; i++) points[2 * i] = i;
        Edge e = edge(9, 90, points);
        java.util.Random random = new java.util.Random(16);
        for (int i = 0; i < n; i++) {
            BitSet row = i % 3 == 1 ? new InvertedBitSet() : new BitSet();
            for (int j = 0; j < n + 70; j++) if (random.nextInt(4) == 0) row.set(j);
            row.set(n - 1, i % 2 == 0);
            row.set(n + 60); // beyond size, in the row's last word and the next
            if (i == 5) row.clear();
            if (i == 8) row.set(0, 200); // every bit, the top of each word included
            e.adjMatrix[i] = row;
        }
        h.currentEdges.add(e);
        try (BridgeProbe p = BridgeProbe.start(variant, h, WIDTH, HEIGHT)) {
            p.getEdgesNum();
            EdgeRecord r = p.getEdgeData(0);
            for (int i = 0; i < n; i++)
                for (int j = 0; j < n; j++)
                    Check.equal((byte) (e.adjMatrix[i].get(j) ? 1 : 0), r.adjMatrix[i][j],
                            "adjMatrix[" + i + "][" + j + "] (" + e.adjMatrix[i].getClass().getSimpleName() + ")");
        }
    }

    /** A subclass whose get answers the opposite of its bits. */
    static final class InvertedBitSet extends BitSet {
        private static final long serialVersionUID = 1L;

        @Override
        public boolean get(int bitIndex) {
            return !super.get(bitIndex);
        }
    }

    /**
     * A list of a subclass of ArrayList is asked through its own size and get, which here hide
     * the last element and answer in reverse; an ArrayList that had elements removed gives just
     * those left, in order.
     */
    public static void listsOfOtherClasses(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        ReversedList<Node> nodes = new ReversedList<>();
        for (int i = 1; i <= 4; i++) nodes.add(node(i, 10 * i, 0, 0));
        h.currentNodes = nodes;
        for (int i = 1; i <= 6; i++) h.currentEdges.add(chain(100 + i, 2, 0, 0));
        h.currentEdges.subList(1, 4).clear();
        try (BridgeProbe p = BridgeProbe.start(variant, h, WIDTH, HEIGHT, true)) {
            p.trace();
            Check.equal(3, p.getNodesNum(), "nodes, as the subclass's size counts them");
            sameCalls(calls("GetObjectField currentNodes", "GetObjectClass currentNodes",
                    "IsSameObject currentNodes class java/util/ArrayList", "DeleteLocalRef currentNodes class",
                    "CallIntMethod size", "ExceptionOccurred"), p.trace(), "count of a subclass's list");
            for (int i = 0; i < 3; i++) {
                Check.equal(30 - 10 * i, p.getNodeData(i).diagramId, "node " + i + ", as the subclass's get answers");
                List<String> trace = p.trace();
                Check.equal("CallObjectMethod get", trace.get(0), "node " + i + " is asked for");
            }
            Check.equal(3, p.getEdgesNum(), "edges left after the removal");
            int[] left = {101, 105, 106};
            for (int i = 0; i < 3; i++) Check.equal(left[i], p.getEdgeData(i).hapticId, "edge " + i);
        }
    }

    /** Hides its last element and answers in reverse. */
    static final class ReversedList<T> extends ArrayList<T> {
        private static final long serialVersionUID = 1L;

        @Override
        public int size() {
            return super.size() - 1;
        }

        @Override
        public T get(int index) {
            return super.get(size() - 1 - index);
        }
    }

    /** Element reads use the list taken by the latest count, even after Java replaced it. */
    public static void listReferenceHeld(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        h.currentNodes.add(node(1, 10, 0, 0));
        h.currentNodes.add(node(2, 20, 0, 0));
        h.currentEdges.add(chain(3, 2, 0, 0));
        h.currentEdges.add(chain(4, 3, 0, 0));
        try (BridgeProbe p = BridgeProbe.start(variant, h, WIDTH, HEIGHT)) {
            Check.equal(2, p.getNodesNum(), "nodes");
            Check.equal(2, p.getEdgesNum(), "edges");
            Internals in = p.internals();
            Check.isTrue(in.nodeListIsCurrent && in.edgeListIsCurrent, "both lists held");
            synchronized (h) {
                h.currentNodes = new ArrayList<>(List.of(node(5, 50, 0, 0)));
                h.currentEdges = new ArrayList<>(List.of(chain(6, 2, 0, 0)));
            }
            in = p.internals();
            Check.isTrue(in.nodeListHeld && !in.nodeListIsCurrent, "the old node list is still the one held");
            Check.equal(20, p.getNodeData(1).diagramId, "node 1 of the list counted last");
            Check.equal(4, p.getEdgeData(1).hapticId, "edge 1 of the list counted last");
            Check.equal(1, p.getNodesNum(), "nodes after the next count");
            Check.equal(1, p.getEdgesNum(), "edges after the next count");
            in = p.internals();
            Check.isTrue(in.nodeListIsCurrent && in.edgeListIsCurrent, "the new lists are held");
            Check.equal(50, p.getNodeData(0).diagramId, "node 0 of the new list");
        }
    }

    /** isEdge with a node's haptic id: false, and the monitor as it was before the call. */
    public static void isEdgeWithNodeId(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        h.currentNodes.add(node(11, 110, 5, 5));
        h.currentEdges.add(chain(22, 2, 0, 0));
        try (BridgeProbe p = BridgeProbe.start(variant, h, WIDTH, HEIGHT, true)) {
            p.trace();
            Check.isTrue(!p.isEdge(11), "isEdge of a node's id");
            Check.isTrue(!p.monitorHeldAfter(), "monitor released after the call");
            sameCalls(calls("MonitorEnter", "CallObjectMethod getEdgeFromID", "ExceptionOccurred", "MonitorExit"),
                    p.trace(), "isEdge");
            Check.equal(List.of(true), h.monitorHeldInLookUps, "getEdgeFromID ran under the Haptics monitor");

            // Inside a frame's monitor section the call re-enters and leaves it held once.
            p.monitorEnter();
            Check.isTrue(!p.isEdge(11), "isEdge of a node's id, monitor held");
            Check.isTrue(p.monitorHeldAfter(), "the frame's hold survives the call");
            p.monitorExit();
            Check.isTrue(!p.monitorHeldAfter(), "one exit releases it: the call left no entry behind");

            Check.isTrue(p.isEdge(22), "isEdge of an edge's id");
            Check.isTrue(p.isNode(11), "isNode of a node's id");
            Check.isTrue(!p.isNode(22), "isNode of an edge's id");
            p.trace();
            p.isEdge(22);
            sameCalls(calls("MonitorEnter", "CallObjectMethod getEdgeFromID", "ExceptionOccurred",
                    "DeleteLocalRef getEdgeFromID result", "MonitorExit"), p.trace(), "isEdge of a found edge");
        }
    }

    /** getEdgeDataFromID / getNodeDataFromID: a read under the monitor, or no record with the monitor released. */
    public static void readsById(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        h.currentNodes.add(node(11, 110, 120, 60));
        Edge e = chain(22, 3, 40, 80);
        h.currentEdges.add(e);
        try (BridgeProbe p = BridgeProbe.start(variant, h, WIDTH, HEIGHT, true)) {
            p.trace();
            EdgeRecord r = p.getEdgeDataFromID(22);
            List<String> expected = calls("PushLocalFrame " + Scenarios.EDGE_FRAME, "MonitorEnter",
                    "CallObjectMethod getEdgeFromID", "ExceptionOccurred");
            expected.addAll(edgeFill(3, true)); // a fresh record holds 2 points
            expected.addAll(List.of("MonitorExit", "PopLocalFrame"));
            sameCalls(expected, p.trace(), "getEdgeDataFromID");
            Check.equal(122, r.diagramId, "edge read by id");
            nearWorld(world(variant, WIDTH, HEIGHT, 50, 85), r.xs[1], r.ys[1], "point 1");
            Check.isTrue(!p.monitorHeldAfter(), "monitor released after a read by id");
            NodeRecord n = p.getNodeDataFromID(11);
            Check.equal(110, n.diagramId, "node read by id");
            nearWorld(world(variant, WIDTH, HEIGHT, 120, 60), n.x, n.y, "node position");
            Check.equal(List.of(true, true), h.monitorHeldInLookUps, "both look-ups ran under the monitor");

            p.trace();
            expectMissing(() -> p.getEdgeDataFromID(999), "getEdgeDataFromID of no edge");
            Check.isTrue(!p.monitorHeldAfter(), "monitor no longer held after the miss");
            sameCalls(calls("PushLocalFrame " + Scenarios.EDGE_FRAME, "MonitorEnter", "CallObjectMethod getEdgeFromID",
                    "ExceptionOccurred", "MonitorExit", "PopLocalFrame"), p.trace(), "getEdgeDataFromID of no edge");
            expectMissing(() -> p.getEdgeDataFromID(11), "getEdgeDataFromID of a node's id");
            Check.equal(122, p.currentEdge().diagramId, "the edge record is as it was");
            expectMissing(() -> p.getNodeDataFromID(22), "getNodeDataFromID of an edge's id");
            Check.equal(110, p.currentNode().diagramId, "the node record is as it was");

            p.monitorEnter();
            expectMissing(() -> p.getEdgeDataFromID(999), "getEdgeDataFromID of no edge, monitor held");
            Check.isTrue(p.monitorHeldAfter(), "the frame's hold survives the miss");
            p.monitorExit();
            Check.isTrue(!p.monitorHeldAfter(), "and the miss left no entry behind");
        }
    }

    /**
     * Every read gives exactly the conversion of the pixels just read, through the view of that
     * moment: read again unchanged, after Java moved points, reordered, grew or shrank its lists and
     * edges, and after the window changed. The reference is the conversion of each pixel on its
     * own: screenToWorld at depth 0 (full variant), the linear scale (Falcon).
     */
    public static void conversionsFollowPixelsAndWindow(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        h.currentNodes.add(node(1, 10, 100, 100));
        h.currentNodes.add(node(2, 20, 250, 40));
        h.currentEdges.add(chain(3, 4, 30, 60));
        h.currentEdges.add(chain(4, 2, 300, 500));
        int[] window = {WIDTH, HEIGHT};
        try (BridgeProbe p = BridgeProbe.start(variant, h, WIDTH, HEIGHT)) {
            Runnable readAll = () -> {
                int nodes = p.getNodesNum();
                for (int i = 0; i < nodes; i++) {
                    Node n = h.currentNodes.get(i);
                    NodeRecord r = p.getNodeData(i);
                    sameWorld(p, variant, window, n.x, n.y, r.x, r.y, "node " + i);
                }
                int edges = p.getEdgesNum();
                for (int k = 0; k < edges; k++) {
                    Edge e = h.currentEdges.get(k);
                    EdgeRecord r = p.getEdgeData(k);
                    Check.equal(e.size, r.size, "edge " + k + " size");
                    for (int i = 0; i < e.size; i++)
                        sameWorld(p, variant, window, e.xs[i], e.ys[i], r.xs[i], r.ys[i], "edge " + k + " point " + i);
                    sameWorld(p, variant, window, e.attractPointX, e.attractPointY, r.attractPointX, r.attractPointY,
                            "edge " + k + " attraction point");
                }
            };
            readAll.run();
            readAll.run();

            h.currentNodes.get(0).x += 1;
            h.currentNodes.get(1).y = Math.nextUp(h.currentNodes.get(1).y);
            h.currentEdges.get(0).xs[2] -= 7;
            h.currentEdges.get(0).attractPointY += 3;
            readAll.run();

            synchronized (h) {
                h.currentNodes = new ArrayList<>(List.of(h.currentNodes.get(1), h.currentNodes.get(0)));
                h.currentEdges = new ArrayList<>(List.of(h.currentEdges.get(1), h.currentEdges.get(0)));
            }
            readAll.run();

            synchronized (h) {
                h.currentNodes = new ArrayList<>(List.of(h.currentNodes.get(0)));
                h.currentEdges = new ArrayList<>(List.of(chain(5, 6, 10, 10)));
            }
            readAll.run();
            synchronized (h) {
                h.currentNodes.add(node(6, 60, 5, 395));
                h.currentEdges.set(0, chain(5, 3, 12, 14));
                h.currentEdges.add(chain(7, 5, 200, 20));
            }
            readAll.run();

            // Wider at the same height, then higher: the view, and then the y flip, differ.
            for (int[] size : new int[][] {{2 * WIDTH, HEIGHT}, {2 * WIDTH, HEIGHT + 100}, {WIDTH, HEIGHT}}) {
                p.setWindow(size[0], size[1]);
                window[0] = size[0];
                window[1] = size[1];
                readAll.run();
                readAll.run();
            }

            // Full variant: a list's elements convert through the OpenGL view of its count. A
            // look-up by id reads the view of the moment and leaves the list's alone.
            if (variant != Variant.FULL) return;
            p.getNodesNum();
            NodeRecord counted = p.getNodeData(1);
            p.getEdgesNum();
            EdgeRecord countedEdge = p.getEdgeData(1);
            p.setWindow(2 * WIDTH, HEIGHT + 100);
            int[] now = {2 * WIDTH, HEIGHT + 100};
            Node second = h.currentNodes.get(1);
            NodeRecord byId = p.getNodeDataFromID(second.hapticId);
            sameWorld(p, variant, now, second.x, second.y, byId.x, byId.y, "node by id, in the view of the moment");
            NodeRecord again = p.getNodeData(1);
            Check.equal(counted.x, again.x, "node x in the view of its count");
            Check.equal(counted.y, again.y, "node y in the view of its count");
            EdgeRecord edgeAgain = p.getEdgeData(1);
            Check.isTrue(Arrays.equals(countedEdge.xs, edgeAgain.xs) && Arrays.equals(countedEdge.ys, edgeAgain.ys),
                    "edge points in the view of its count");
            p.getNodesNum();
            NodeRecord recounted = p.getNodeData(1);
            sameWorld(p, variant, now, second.x, second.y, recounted.x, recounted.y, "node after a new count");
        }
    }

    /** Bit for bit the conversion of the Java pixel (x, y) in a window of the given size. */
    static void sameWorld(BridgeProbe p, Variant variant, int[] window, double x, double y, double worldX,
            double worldY, String what) {
        double[] expected;
        if (variant == Variant.FULL) {
            Point w = p.screenToWorld(x, window[1] - y, 0);
            expected = new double[] {w.x, w.y};
        } else {
            expected = world(variant, window[0], window[1], x, y);
        }
        Check.equal(expected[0], worldX, what + " x, Java (" + x + ", " + y + ") in " + window[0] + " x " + window[1]);
        Check.equal(expected[1], worldY, what + " y, Java (" + x + ", " + y + ") in " + window[0] + " x " + window[1]);
    }

    /** The same diagram for 10,000 frames: references and memory stay flat (CheckJNI watches the references). */
    public static void tenThousandFrames(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        h.currentNodes.add(node(1, 1, 10, 10));
        h.currentNodes.add(node(2, 2, 200, 10));
        h.currentNodes.add(node(3, 3, 100, 300));
        h.currentEdges.add(Edge.between(4, "a-b", h.currentNodes.get(0), h.currentNodes.get(1)));
        h.currentEdges.add(Edge.between(5, "b-c", h.currentNodes.get(1), h.currentNodes.get(2), 150, 150));
        h.currentEdges.add(Edge.between(6, "c-a", h.currentNodes.get(2), h.currentNodes.get(0), 50, 200, 20, 100));
        try (BridgeProbe p = BridgeProbe.start(variant, h, WIDTH, HEIGHT)) {
            // 2,000 frames to warm up, then four windows of 2,000. A leak grows memory in
            // every window; the JVM's own threads (JIT, GC) now and then in one of them.
            Frames previous = p.readFrames(2_000);
            long fewestHeapBytes = Long.MAX_VALUE, fewestResidentBytes = Long.MAX_VALUE, nanos = 0;
            for (int window = 0; window < 4; window++) {
                Frames f = p.readFrames(2_000);
                Check.equal(previous.points, f.points, "every frame read the whole diagram");
                fewestHeapBytes = Math.min(fewestHeapBytes, f.heapInUse - previous.heapInUse);
                fewestResidentBytes = Math.min(fewestResidentBytes, f.residentBytes - previous.residentBytes);
                nanos += f.nanos;
                previous = f;
            }
            System.out.println("heapGrowth=" + fewestHeapBytes);
            System.out.println("residentGrowth=" + fewestResidentBytes);
            System.out.println("microsPerFrame=" + nanos / 8_000 / 1000.0);
            Internals in = p.internals();
            Check.equal(4, in.capacity, "capacity: the largest edge");
            Check.isTrue(in.nodeListIsCurrent && in.edgeListIsCurrent, "one reference to each list, the current one");
            // The smallest block malloc hands out is 32 bytes: one leaked per frame is 64 KB a window.
            Check.isTrue(fewestHeapBytes < 16 << 10,
                    "native heap in use grew by at least " + fewestHeapBytes + " bytes in every 2,000 frames");
            Check.isTrue(fewestResidentBytes < 64 << 10,
                    "resident memory grew by at least " + fewestResidentBytes + " bytes in every 2,000 frames");
        }
    }

    interface Call {
        void run();
    }

    interface LookUp {
        Object run();
    }

    static void expectMissing(LookUp lookUp, String what) {
        Object record = lookUp.run();
        if (record != null)
            throw new AssertionError(what + ": a record, where the bridge should find none: " + record);
    }

    static void expectAbsent(Call call, String what) {
        try {
            call.run();
        } catch (UnsupportedOperationException expected) {
            return;
        }
        throw new AssertionError(what + " should not exist in this variant");
    }
}
