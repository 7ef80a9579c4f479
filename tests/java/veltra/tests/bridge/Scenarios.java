package veltra.tests.bridge;

import java.lang.reflect.InvocationTargetException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.BitSet;
import java.util.List;
import veltra.haptics.Edge;
import veltra.haptics.Node;
import veltra.tests.bridge.BridgeProbe.Variant;
import veltra.testkit.Check;

/** What the bridge's scenario classes share: the child's main, diagrams and the expected conversions. */
final class Scenarios {
    private Scenarios() {
    }

    /** Child main: args are the variant and the name of a public static method taking the variant. */
    static void main(Class<?> scenarios, String[] args) {
        try {
            Variant variant = Variant.named(args[0]);
            scenarios.getMethod(args[1], Variant.class).invoke(null, variant);
            System.out.println("scenario=done");
            System.out.flush();
            System.exit(0);
        } catch (InvocationTargetException e) {
            e.getCause().printStackTrace(System.out);
            System.exit(1);
        } catch (ReflectiveOperationException | RuntimeException e) {
            e.printStackTrace(System.out);
            System.exit(2);
        }
    }

    static Node node(int hapticId, int diagramId, double x, double y) {
        Node n = new Node(diagramId, "node " + diagramId, x, y);
        n.hapticId = hapticId;
        return n;
    }

    /** An edge over points (x0, y0, x1, y1, ...) with no segments yet; join them with {@link Edge#join}. */
    static Edge edge(int hapticId, int diagramId, double... points) {
        Edge e = new Edge(diagramId, "edge " + diagramId);
        e.hapticId = hapticId;
        e.size = points.length / 2;
        e.xs = new double[e.size];
        e.ys = new double[e.size];
        e.adjMatrix = new BitSet[e.size];
        for (int i = 0; i < e.size; i++) {
            e.xs[i] = points[2 * i];
            e.ys[i] = points[2 * i + 1];
            e.adjMatrix[i] = new BitSet();
        }
        return e;
    }

    /** A chain over n points in a row, starting at (x, y), 10 pixels apart. */
    static Edge chain(int hapticId, int n, double x, double y) {
        double[] points = new double[2 * n];
        for (int i = 0; i < n; i++) {
            points[2 * i] = x + 10 * i;
            points[2 * i + 1] = y + 5 * i;
        }
        Edge e = edge(hapticId, 100 + hapticId, points);
        for (int i = 1; i < n; i++) e.join(i - 1, i);
        e.nodeStart = n - 2;
        e.stipplePattern = Edge.SOLID;
        e.attractPointX = x + 1;
        e.attractPointY = y + 2;
        return e;
    }

    /**
     * Where a Java pixel lands. Full variant: the camera puts Java (0, 0) at world (0, 0) with
     * one world unit per half window height, y up. Falcon: the longer side spans 0.1 units
     * centred on 0.
     */
    static double[] world(Variant variant, int width, int height, double x, double y) {
        if (variant == Variant.FULL) return new double[] {2 * x / height, -2 * y / height};
        int m = Math.max(width, height);
        return new double[] {0.1 * x / m - 0.05, 0.1 * (height - y) / m - 0.05};
    }

    /** Mesa keeps the view matrices in single precision, so a world point is good to about 1e-7. */
    static final double WORLD_TOLERANCE = 1e-6;

    static void nearWorld(double[] expected, double x, double y, String what) {
        Check.near(expected[0], x, WORLD_TOLERANCE, what + " x");
        Check.near(expected[1], y, WORLD_TOLERANCE, what + " y");
    }

    /** Equal lists, reported as both lists side by side when not. */
    static void sameCalls(List<String> expected, List<String> actual, String what) {
        if (expected.equals(actual)) return;
        StringBuilder b = new StringBuilder(what + ": the JNI calls differ\n");
        for (int i = 0; i < Math.max(expected.size(), actual.size()); i++) {
            String e = i < expected.size() ? expected.get(i) : "";
            String a = i < actual.size() ? actual.get(i) : "";
            b.append(e.equals(a) ? "   " : "!! ").append(String.format("%-50s %s%n", e, a));
        }
        throw new AssertionError(b.toString());
    }

    /** The capacity of the local frame an edge's read runs in. */
    static final int EDGE_FRAME = 53;

    /**
     * The calls of one getEdgeData / fill of an n-point edge of plain BitSet rows, after the element
     * or look-up call, inside the edge's local frame (which drops the arrays' references).
     * When the record must grow, the three arrays are first checked against the size, so that
     * an edge its arrays cannot back never gets an n × n allocation.
     */
    static List<String> edgeFill(int n, boolean grows) {
        List<String> calls = new ArrayList<>(List.of("GetIntField size"));
        if (grows)
            calls.addAll(List.of("GetObjectField xs", "GetArrayLength xs", "DeleteLocalRef xs", "GetObjectField ys",
                    "GetArrayLength ys", "DeleteLocalRef ys", "GetObjectField adjMatrix", "GetArrayLength adjMatrix",
                    "DeleteLocalRef adjMatrix"));
        calls.addAll(List.of("GetObjectField xs", "GetArrayLength xs", "GetDoubleArrayRegion xs 0 " + n,
                "GetObjectField ys", "GetArrayLength ys", "GetDoubleArrayRegion ys 0 " + n,
                "GetObjectField adjMatrix", "GetArrayLength adjMatrix"));
        // Rows of class java.util.BitSet are read from their words in one call each. Up to sixteen
        // rows share the edge's frame; a longer edge has a frame for every sixteen.
        boolean rowFrames = n > 16;
        for (int i = 0; i < n; i++) {
            if (rowFrames && i % 16 == 0) calls.add("PushLocalFrame 48");
            calls.addAll(List.of("GetObjectArrayElement adjMatrix " + i, "GetObjectClass row",
                    "IsSameObject row class java/util/BitSet", "GetIntField wordsInUse", "GetObjectField words",
                    "GetArrayLength words", "GetLongArrayRegion words"));
            if (rowFrames && (i % 16 == 15 || i == n - 1)) calls.add("PopLocalFrame");
        }
        calls.addAll(List.of("GetIntField hapticId", "GetIntField diagramId",
                "GetIntField stipplePattern", "GetDoubleField attractPointX", "GetDoubleField attractPointY",
                "GetIntField nodeStart"));
        return calls;
    }

    /** getEdgeData(i) of an n-point edge in an ArrayList that was counted. */
    static List<String> edgeElementRead(int i, int n, boolean grows) {
        List<String> calls = new ArrayList<>(List.of("PushLocalFrame " + EDGE_FRAME, "GetObjectArrayElement elementData " + i));
        calls.addAll(edgeFill(n, grows));
        calls.add("PopLocalFrame");
        return calls;
    }

    /**
     * A count of one of the lists, a java.util.ArrayList: its size and array are read from its
     * fields, after the array of the list taken before (if any) was let go.
     */
    static List<String> listCount(String list, boolean dropsArray) {
        List<String> calls = new ArrayList<>(List.of("GetObjectField " + list));
        if (dropsArray) calls.add("DeleteLocalRef elementData");
        calls.addAll(List.of("GetObjectClass " + list, "IsSameObject " + list + " class java/util/ArrayList",
                "DeleteLocalRef " + list + " class", "GetIntField size", "GetObjectField elementData",
                "GetArrayLength elementData"));
        return calls;
    }

    static List<String> calls(String... calls) {
        return new ArrayList<>(Arrays.asList(calls));
    }
}
