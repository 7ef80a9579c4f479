package veltra.tests.bridge;

import java.util.List;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.SynchronousQueue;
import java.util.concurrent.TimeUnit;

/**
 * Runs a CollectionsManager of one bridge variant over a test's own Haptics-like object,
 * the way a haptics library does: a "haptics" thread enters the probe library's native
 * {@code serve} and stays there for the whole run, so the manager's class and list
 * references live in one native frame. The test thread asks for one manager operation at
 * a time; the haptics thread executes it and hands the record back.
 *
 * <p>The full variant's probe opens a GLUT window (a DISPLAY is needed) and sets the camera
 * of Pellmoor's reshape: Java (0, 0) is world (0, 0) and a world unit is half the window
 * height. With {@code traced}, every JNI call the manager makes is noted (see {@link #trace}).
 */
public final class BridgeProbe implements AutoCloseable {
    public enum Variant {
        FULL("VeltraBridgeProbe"), FALCON("VeltraBridgeProbeFalcon");

        final String library;

        Variant(String library) {
            this.library = library;
        }

        public static Variant named(String name) {
            return valueOf(name.toUpperCase());
        }
    }

    // Keep in step with BridgeProbe.cpp.
    private static final int DONE = 0, NODES_NUM = 1, NODE_DATA = 2, EDGES_NUM = 3, EDGE_DATA = 4, IS_NODE = 5,
            IS_EDGE = 6, NODE_DATA_FROM_ID = 7, EDGE_DATA_FROM_ID = 8, MONITOR_ENTER = 9, MONITOR_EXIT = 10,
            READ_FRAMES = 11, INTERNALS = 12, SCREEN_TO_WORLD = 13, WORLD_TO_SCREEN = 14, TRACE = 15,
            SET_WINDOW = 16, CURRENT_NODE = 17, CURRENT_EDGE = 18;

    /** The manager's node record as the bridge left it. */
    public static final class NodeRecord {
        public final double x, y;
        public final int hapticId, diagramId;

        NodeRecord(double x, double y, int hapticId, int diagramId) {
            this.x = x;
            this.y = y;
            this.hapticId = hapticId;
            this.diagramId = diagramId;
        }
    }

    /** The manager's edge record: its arrays in full (capacity entries), not just size. */
    public static final class EdgeRecord {
        public final double[] xs, ys;
        public final byte[][] adjMatrix;
        public final int hapticId, diagramId, stipplePattern, nodeStart, size, capacity;
        public final double attractPointX, attractPointY;

        EdgeRecord(double[] xs, double[] ys, byte[] matrix, int hapticId, int diagramId, int stipplePattern,
                int nodeStart, double attractPointX, double attractPointY, int size, int capacity) {
            this.xs = xs;
            this.ys = ys;
            this.adjMatrix = new byte[capacity][];
            for (int i = 0; i < capacity; i++)
                adjMatrix[i] = java.util.Arrays.copyOfRange(matrix, i * capacity, (i + 1) * capacity);
            this.hapticId = hapticId;
            this.diagramId = diagramId;
            this.stipplePattern = stipplePattern;
            this.nodeStart = nodeStart;
            this.attractPointX = attractPointX;
            this.attractPointY = attractPointY;
            this.size = size;
            this.capacity = capacity;
        }
    }

    /** A conversion's result: GLU's verdict and the output point. */
    public static final class Point {
        public final boolean ok;
        public final double x, y, z;

        Point(boolean ok, double x, double y, double z) {
            this.ok = ok;
            this.x = x;
            this.y = y;
            this.z = z;
        }
    }

    /** What the manager holds between calls. */
    public static final class Internals {
        public final boolean nodeListHeld, nodeListIsCurrent, edgeListHeld, edgeListIsCurrent;
        public final int capacity, windowHeight, windowWidth;

        Internals(boolean nodeListHeld, boolean nodeListIsCurrent, boolean edgeListHeld, boolean edgeListIsCurrent,
                int capacity, int windowHeight, int windowWidth) {
            this.nodeListHeld = nodeListHeld;
            this.nodeListIsCurrent = nodeListIsCurrent;
            this.edgeListHeld = edgeListHeld;
            this.edgeListIsCurrent = edgeListIsCurrent;
            this.capacity = capacity;
            this.windowHeight = windowHeight;
            this.windowWidth = windowWidth;
        }
    }

    /** A run of whole-diagram reads: time, points read, JNI calls (traced runs only), memory after. */
    public static final class Frames {
        public final long nanos, points, jniCalls, residentBytes, heapInUse;

        Frames(long nanos, long points, long jniCalls, long residentBytes, long heapInUse) {
            this.nanos = nanos;
            this.points = points;
            this.jniCalls = jniCalls;
            this.residentBytes = residentBytes;
            this.heapInUse = heapInUse;
        }
    }

    private static final class Request {
        final int op, arg;
        final double[] point;

        Request(int op, int arg, double[] point) {
            this.op = op;
            this.arg = arg;
            this.point = point;
        }
    }

    private static final Object UNSUPPORTED = new Object();
    /** A look-up by haptic id that found no such element. */
    private static final Object MISSING = new Object();

    public final Variant variant;
    private final Object haptics;
    private final SynchronousQueue<Request> requests = new SynchronousQueue<>();
    private final BlockingQueue<Object> answers = new LinkedBlockingQueue<>();
    private final Thread hapticsThread;
    private volatile boolean monitorHeldAfter;

    // Read by the native side for the current request.
    private int opArg;
    private double[] opPoint = new double[3];

    private BridgeProbe(Variant variant, Object haptics, int width, int height, boolean traced) {
        this.variant = variant;
        this.haptics = haptics;
        hapticsThread = new Thread(() -> serve(haptics, width, height, traced), "haptics");
        hapticsThread.setDaemon(true);
        hapticsThread.start();
    }

    /** Starts the haptics thread; the manager is constructed and bound there, for a window of the given size. */
    public static BridgeProbe start(Variant variant, Object haptics, int width, int height, boolean traced) {
        System.loadLibrary(variant.library);
        return new BridgeProbe(variant, haptics, width, height, traced);
    }

    public static BridgeProbe start(Variant variant, Object haptics, int width, int height) {
        return start(variant, haptics, width, height, false);
    }

    private native void serve(Object haptics, int width, int height, boolean traced);

    public int getNodesNum() {
        return (Integer) ask(NODES_NUM, 0);
    }

    public int getEdgesNum() {
        return (Integer) ask(EDGES_NUM, 0);
    }

    public NodeRecord getNodeData(int i) {
        return (NodeRecord) ask(NODE_DATA, i);
    }

    public EdgeRecord getEdgeData(int i) {
        return (EdgeRecord) ask(EDGE_DATA, i);
    }

    public boolean isNode(int hapticId) {
        return (Integer) ask(IS_NODE, hapticId) != 0;
    }

    public boolean isEdge(int hapticId) {
        return (Integer) ask(IS_EDGE, hapticId) != 0;
    }

    /** Null when the bridge found no such node. */
    public NodeRecord getNodeDataFromID(int hapticId) {
        Object answer = ask(NODE_DATA_FROM_ID, hapticId);
        return answer == MISSING ? null : (NodeRecord) answer;
    }

    /** Null when the bridge found no such edge. */
    public EdgeRecord getEdgeDataFromID(int hapticId) {
        Object answer = ask(EDGE_DATA_FROM_ID, hapticId);
        return answer == MISSING ? null : (EdgeRecord) answer;
    }

    /** The records as they stand, without a read. */
    public NodeRecord currentNode() {
        return (NodeRecord) ask(CURRENT_NODE, 0);
    }

    public EdgeRecord currentEdge() {
        return (EdgeRecord) ask(CURRENT_EDGE, 0);
    }

    /** JNI MonitorEnter on the Haptics object from the haptics thread, as a frame does. */
    public void monitorEnter() {
        Check.zero((Integer) ask(MONITOR_ENTER, 0), "MonitorEnter");
    }

    public void monitorExit() {
        Check.zero((Integer) ask(MONITOR_EXIT, 0), "MonitorExit");
    }

    /** Whether the haptics thread held the Haptics monitor right after the last operation. */
    public boolean monitorHeldAfter() {
        return monitorHeldAfter;
    }

    /** Reads the whole diagram the given number of times, each under the Haptics monitor, like a frame. */
    public Frames readFrames(int frames) {
        return (Frames) ask(READ_FRAMES, frames);
    }

    public Internals internals() {
        return (Internals) ask(INTERNALS, 0);
    }

    public Point screenToWorld(double x, double y, double z) {
        return (Point) ask(SCREEN_TO_WORLD, 0, x, y, z);
    }

    public Point worldToScreen(double x, double y, double z) {
        return (Point) ask(WORLD_TO_SCREEN, 0, x, y, z);
    }

    /** The reshape handler's part: the manager's window size (and, full variant, viewport and camera). */
    public void setWindow(int width, int height) {
        ask(SET_WINDOW, 0, width, height, 0);
    }

    /** The JNI calls the manager made since the last trace (traced runs only), e.g. "GetObjectField xs". */
    @SuppressWarnings("unchecked")
    public List<String> trace() {
        return (List<String>) ask(TRACE, 0);
    }

    /** Ends the run: serve() returns and the manager is deleted. */
    @Override
    public void close() {
        try {
            if (!requests.offer(new Request(DONE, 0, null), 10, TimeUnit.SECONDS))
                throw new AssertionError("the haptics thread did not take the end of the run");
            hapticsThread.join(10_000);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new AssertionError(e);
        }
    }

    private Object ask(int op, int arg, double... point) {
        try {
            requests.put(new Request(op, arg, point.length == 3 ? point : new double[3]));
            Object answer = answers.poll(60, TimeUnit.SECONDS);
            if (answer == null)
                throw new AssertionError("the haptics thread gave no answer (" + hapticsThread.getState() + ")");
            if (answer == UNSUPPORTED)
                throw new UnsupportedOperationException("operation " + op + " is not part of the " + variant + " variant");
            return answer;
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new AssertionError(e);
        }
    }

    // Called by the native side, on the haptics thread.

    private int nextOp() throws InterruptedException {
        Request r = requests.take();
        opArg = r.arg;
        if (r.point != null) opPoint = r.point;
        return r.op;
    }

    private void answer(Object value) {
        monitorHeldAfter = Thread.holdsLock(haptics);
        answers.add(value);
    }

    private void answerInt(int value) {
        answer(value);
    }

    private void answerNode(double x, double y, int hapticId, int diagramId) {
        answer(new NodeRecord(x, y, hapticId, diagramId));
    }

    private void answerEdge(double[] xs, double[] ys, byte[] matrix, int hapticId, int diagramId, int stipplePattern,
            int nodeStart, double ax, double ay, int size, int capacity) {
        answer(new EdgeRecord(xs, ys, matrix, hapticId, diagramId, stipplePattern, nodeStart, ax, ay, size, capacity));
    }

    private void answerMissing() {
        answer(MISSING);
    }

    private void answerPoint(boolean ok, double x, double y, double z) {
        answer(new Point(ok, x, y, z));
    }

    private void answerInternals(boolean nodeListHeld, boolean nodeListIsCurrent, boolean edgeListHeld,
            boolean edgeListIsCurrent, int capacity, int windowHeight, int windowWidth) {
        answer(new Internals(nodeListHeld, nodeListIsCurrent, edgeListHeld, edgeListIsCurrent, capacity, windowHeight,
                windowWidth));
    }

    private void answerFrames(long nanos, long points, long jniCalls, long residentBytes, long heapInUse) {
        answer(new Frames(nanos, points, jniCalls, residentBytes, heapInUse));
    }

    private void answerTrace(String[] calls) {
        answer(List.of(calls));
    }

    private void answerUnsupported() {
        answer(UNSUPPORTED);
    }

    private static final class Check {
        static void zero(int value, String what) {
            if (value != 0) throw new AssertionError(what + " returned " + value);
        }
    }
}
