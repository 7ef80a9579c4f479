package veltra.tests.bridge;

import static veltra.tests.bridge.Scenarios.chain;
import static veltra.tests.bridge.Scenarios.node;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.function.Consumer;
import veltra.haptics.Edge;
import veltra.tests.bridge.BridgeProbe.Variant;

/**
 * Child JVM: a diagram that the bridge must refuse, and the read that meets it. The read
 * is expected to end the process; a scenario that comes back prints "survived".
 */
public final class FailureScenarios {
    public static void main(String[] args) {
        Scenarios.main(FailureScenarios.class, args);
    }

    /** An ArrayList whose size() or get(int) throws. */
    static final class FailingList<T> extends ArrayList<T> {
        private static final long serialVersionUID = 1L;
        final boolean sizeThrows;

        FailingList(boolean sizeThrows) {
            this.sizeThrows = sizeThrows;
        }

        @Override
        public int size() {
            if (sizeThrows) throw new IllegalStateException("size() refused");
            return 1;
        }

        @Override
        public T get(int index) {
            throw new IllegalStateException("get(" + index + ") refused");
        }
    }

    private static void readNodes(Variant variant, ProbeHaptics h) {
        try (BridgeProbe p = BridgeProbe.start(variant, h, 400, 600)) {
            int n = p.getNodesNum();
            for (int i = 0; i < Math.max(n, 1); i++) p.getNodeData(i);
        }
        System.out.println("survived");
    }

    private static void readEdges(Variant variant, ProbeHaptics h) {
        try (BridgeProbe p = BridgeProbe.start(variant, h, 400, 600)) {
            int n = p.getEdgesNum();
            for (int i = 0; i < n; i++) p.getEdgeData(i);
        }
        System.out.println("survived");
    }

    /** A good edge first, then the faulty one, so a fault is met by a record that has been used. */
    private static void readEdge(Variant variant, Consumer<Edge> fault) {
        ProbeHaptics h = new ProbeHaptics();
        h.currentEdges.add(chain(1, 4, 10, 10));
        Edge bad = chain(2, 4, 20, 20);
        fault.accept(bad);
        h.currentEdges.add(bad);
        readEdges(variant, h);
    }

    public static void nullNodeList(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        h.currentNodes = null;
        readNodes(variant, h);
    }

    public static void nullEdgeList(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        h.currentEdges = null;
        readEdges(variant, h);
    }

    public static void nodeListSizeThrows(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        h.currentNodes = new FailingList<>(true);
        readNodes(variant, h);
    }

    public static void edgeListSizeThrows(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        h.currentEdges = new FailingList<>(true);
        readEdges(variant, h);
    }

    public static void nodeListGetThrows(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        h.currentNodes = new FailingList<>(false);
        readNodes(variant, h);
    }

    public static void edgeListGetThrows(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        h.currentEdges = new FailingList<>(false);
        readEdges(variant, h);
    }

    public static void nullNode(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        h.currentNodes.add(node(1, 1, 0, 0));
        h.currentNodes.add(null);
        readNodes(variant, h);
    }

    public static void nullEdge(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        h.currentEdges.add(null);
        readEdges(variant, h);
    }

    public static void nullXs(Variant variant) {
        readEdge(variant, e -> e.xs = null);
    }

    public static void nullYs(Variant variant) {
        readEdge(variant, e -> e.ys = null);
    }

    public static void nullMatrix(Variant variant) {
        readEdge(variant, e -> e.adjMatrix = null);
    }

    public static void nullMatrixRow(Variant variant) {
        readEdge(variant, e -> e.adjMatrix[2] = null);
    }

    public static void bitSetGetThrows(Variant variant) {
        readEdge(variant, e -> e.adjMatrix[1] = new RecordingBitSet(1, new ArrayList<>(), 2));
    }

    public static void xsShorterThanSize(Variant variant) {
        readEdge(variant, e -> e.xs = Arrays.copyOf(e.xs, 3));
    }

    public static void ysShorterThanSize(Variant variant) {
        readEdge(variant, e -> e.ys = Arrays.copyOf(e.ys, 3));
    }

    public static void matrixShorterThanSize(Variant variant) {
        readEdge(variant, e -> e.adjMatrix = Arrays.copyOf(e.adjMatrix, 3));
    }

    /** Far beyond every array: refused by the length check, before a single point is read. */
    public static void sizeFarBeyondArrays(Variant variant) {
        readEdge(variant, e -> e.size = 5000);
    }

    /** Backing this size would need a terabyte of matrix: it must end before any of it is allocated. */
    public static void sizeBeyondArraysAndMemory(Variant variant) {
        readEdge(variant, e -> e.size = 1_000_000);
    }

    public static void negativeSize(Variant variant) {
        readEdge(variant, e -> e.size = -1);
    }

    public static void mostNegativeSize(Variant variant) {
        readEdge(variant, e -> e.size = Integer.MIN_VALUE);
    }

    /** A look-up by haptic id whose Java method throws; the operation is named by the property "op". */
    public static void lookUpThrows(Variant variant) {
        ProbeHaptics h = new ProbeHaptics();
        h.currentNodes.add(node(1, 1, 0, 0));
        h.lookUpFailure = new IllegalStateException("look-up refused");
        try (BridgeProbe p = BridgeProbe.start(variant, h, 400, 600)) {
            switch (System.getProperty("op")) {
            case "isNode": p.isNode(1); break;
            case "isEdge": p.isEdge(1); break;
            case "getNodeDataFromID": p.getNodeDataFromID(1); break;
            case "getEdgeDataFromID": p.getEdgeDataFromID(1); break;
            default: throw new IllegalArgumentException(System.getProperty("op"));
            }
        }
        System.out.println("survived");
    }

    /** The full variant binds the look-ups by haptic id: an object without them cannot serve it. */
    public static void listsOnlyObject(Variant variant) {
        ListsOnly lists = new ListsOnly();
        try (BridgeProbe p = BridgeProbe.start(variant, lists, 400, 600)) {
            p.getNodesNum();
        }
        System.out.println("survived");
    }

    /** Binding against a host class with a member taken out (the child's class path puts it first). */
    public static void missingMember(Variant variant) {
        try (BridgeProbe p = BridgeProbe.start(variant, new ProbeHaptics(), 400, 600)) {
            p.getNodesNum();
        }
        System.out.println("survived");
    }
}
