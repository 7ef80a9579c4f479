package veltra.tests.robust;

import static veltra.tests.robust.Rows.check;

import java.util.ArrayList;
import java.util.List;
import veltra.haptics.Edge;
import veltra.haptics.Node;
import veltra.haptics.Pellmoor;
import veltra.haptics.Tarnwell;
import veltra.sim.FalconSimulator;

/** Tarnwell in the situations a real user meets, one row each, all in this one JVM (see {@link Rows}). */
public final class FalconRobustnessScenario {
    static final String TITLE = "Tarnwell Window";
    private static Rows rows;
    // The window of each run, for the pixel to device conversion.
    private static int width;
    private static int height;

    public static void main(String[] args) throws Exception {
        // On the real HAPI the simulated Falcon registers itself with HAPI as this loads it.
        FalconSimulator.isRunning();
        rows = new Rows();
        List<String> picked = List.of(args);
        row(picked, "tinyWindow", () -> windowOfSize(1, 1, 100, 100));
        row(picked, "hugeWindow", () -> windowOfSize(100_000, 100_000, 1280, 1024));
        row(picked, "covered", FalconRobustnessScenario::covered);
        row(picked, "unmapped", FalconRobustnessScenario::unmapped);
        row(picked, "dropAfterAnotherChoice", FalconRobustnessScenario::dropAfterAnotherChoice);
        row(picked, "otherLibrary", FalconRobustnessScenario::otherLibrary);
        row(picked, "sameHostTwice", FalconRobustnessScenario::sameHostTwice);
        row(picked, "secondHostWhileRunning", FalconRobustnessScenario::secondHostWhileRunning);
        row(picked, "windowClosedByTheUser", FalconRobustnessScenario::windowClosedByTheUser);
        if (picked.contains("interrupted")) rows.run("interrupted", FalconRobustnessScenario::interrupted);
        System.exit(0);
    }

    private static void row(List<String> picked, String name, Rows.Row row) {
        if (picked.isEmpty() || picked.contains(name)) rows.run(name, row);
    }

    private static Tarnwell start(Tarnwell falcon, int w, int h) throws InterruptedException {
        check(falcon.start(w, h), "start(" + w + ", " + h + ") failed");
        width = Math.min(Math.max(w, 100), 1280);
        height = Math.min(Math.max(h, 100), 1024);
        return falcon;
    }

    private static Tarnwell start(int w, int h) throws InterruptedException {
        return start(rows.host(new Tarnwell()), w, h);
    }

    private static void settle() {
        check(FalconSimulator.awaitTicks(3, 15_000) && FalconSimulator.awaitFrames(3, 15_000)
                && FalconSimulator.awaitTransfersTaken(15_000) && FalconSimulator.awaitTicks(2, 15_000), "the frames stopped");
    }

    /** Moves the device over a window pixel (y down) and lets a frame see it. */
    private static void moveTo(double px, double py) {
        place(px, py);
        settle();
    }

    /** Moves the device over a window pixel (y down). */
    private static void place(double px, double py) {
        double m = Math.max(width, height);
        FalconSimulator.moveTo(0.1 * px / m - 0.05, 0.1 * (height - py) / m - 0.05, 0);
    }

    private static void setDiagram(Tarnwell falcon, List<Node> nodes, List<Edge> edges) {
        synchronized (falcon) {
            falcon.currentNodes = new ArrayList<>(nodes);
            falcon.currentEdges = new ArrayList<>(edges);
            falcon.collectionsChanged = true;
        }
        settle();
    }

    private static Node node(int hapticId, double x, double y) {
        Node n = new Node(hapticId + 1000, "node " + hapticId, x, y);
        n.hapticId = hapticId;
        return n;
    }

    /** Moves off the node and back onto it: the library announces it again. */
    private static void touch(Node n) throws InterruptedException {
        moveTo(5, 5);
        int mark = rows.mark();
        moveTo(n.x, n.y);
        rows.await(mark, 't', n.hapticId);
    }

    private static void press(int bits) {
        FalconSimulator.press(bits);
        settle();
        FalconSimulator.release(bits);
        settle();
    }

    private static void windowOfSize(int w, int h, int expectedWidth, int expectedHeight) throws Exception {
        Tarnwell falcon = start(w, h);
        settle();
        Rows.checkOnScreen(TITLE, expectedWidth, expectedHeight);
        Node a = node(101, expectedWidth / 2.0, expectedHeight / 2.0);
        setDiagram(falcon, List.of(a), List.of());
        touch(a);
        falcon.shutdown();
    }

    private static void covered() throws Exception {
        Tarnwell falcon = start(800, 600);
        Node a = node(101, 400, 300);
        setDiagram(falcon, List.of(a), List.of());
        Process cover = XClients.cover();
        try {
            check(FalconSimulator.awaitFrames(200, 15_000), "no 200 frames while covered");
            touch(a);
            Rows.shutdownWithin(falcon, "covered");
            check(falcon.result() == 0, "initFalcon's result " + falcon.result());
        } finally {
            XClients.uncover(cover);
        }
    }

    private static void unmapped() throws Exception {
        Tarnwell falcon = start(800, 600);
        Node a = node(101, 400, 300);
        setDiagram(falcon, List.of(a), List.of());
        XClients.unmap(TITLE);
        try {
            check(FalconSimulator.awaitFrames(200, 15_000), "no 200 frames while unmapped");
            touch(a);
        } finally {
            XClients.map(TITLE);
        }
        settle();
        touch(a);
        falcon.shutdown();
    }

    // A node is chosen ('c', which the editor ignores), then an edge is chosen, picked up
    // and dropped: the drop names the edge.
    private static void dropAfterAnotherChoice() throws Exception {
        Tarnwell falcon = start(800, 600);
        Node a = node(101, 200, 300);
        Node b = node(102, 600, 300);
        Edge ab = Edge.between(1201, "edge 201", a, b, 400, 200);
        ab.hapticId = 201;
        setDiagram(falcon, List.of(a, b), List.of(ab));
        moveTo(200, 300);
        int mark = rows.mark();
        press(FalconSimulator.BUTTON_1);
        rows.await(mark, 'c', 101);
        moveTo(300, 250);
        mark = rows.mark();
        press(FalconSimulator.BUTTON_1);
        rows.await(mark, 'c', 201);
        falcon.requestPickUp();
        settle();
        moveTo(320, 260);
        mark = rows.mark();
        press(FalconSimulator.BUTTON_1);
        XClients.waitUntil(() -> rows.since(rows.mark() - 1).startsWith("m "), "the drop");
        String drop = rows.since(mark);
        check(drop.contains("m 201"), "the drop named " + drop + ", not the edge 201");
        falcon.shutdown();
    }

    private static void otherLibrary() throws Exception {
        Tarnwell falcon = start(800, 600);
        Node a = node(101, 400, 300);
        setDiagram(falcon, List.of(a), List.of());
        Pellmoor omni = rows.host(new Pellmoor());
        check(!omni.start(600, 600), "Pellmoor started beside Tarnwell");
        check(omni.hapticInitFailed, "hapticInitFailed after the refusal");
        check(omni.awaitEnd() == -1, "initOmni's result after the refusal");
        touch(a);
        falcon.shutdown();
    }

    private static void secondHostWhileRunning() throws Exception {
        Tarnwell falcon = start(800, 600);
        Node a = node(101, 400, 300);
        setDiagram(falcon, List.of(a), List.of());
        Tarnwell second = rows.host(new Tarnwell());
        check(!second.start(800, 600), "a second Tarnwell started beside the first");
        check(second.initFailed && second.awaitEnd() == -1, "the refusal's flag and result");
        touch(a);
        falcon.shutdown();
    }

    private static void windowClosedByTheUser() throws Exception {
        Tarnwell falcon = start(800, 600);
        settle();
        check(FalconSimulator.closeWindow(TITLE), "no window to close");
        check(falcon.awaitEnd() == 0, "initFalcon's result after the window closed");
        check(!FalconSimulator.isRunning(), "the device is released");
        Tarnwell next = start(800, 600);
        Node a = node(101, 400, 300);
        setDiagram(next, List.of(a), List.of());
        touch(a);
        next.shutdown();
    }

    /** A Tarnwell whose haptics thread the row can interrupt. */
    static final class WatchedTarnwell extends Tarnwell {
        final HapticsThreadWatch watch = new HapticsThreadWatch();

        @Override
        protected int runNative(int width, int height) {
            return watch.run(() -> super.runNative(width, height));
        }
    }

    // An interrupt of the haptics thread while commands flow (see Rows): the device is
    // released, the window closed, and the next run works.
    private static void interrupted() throws Exception {
        WatchedTarnwell falcon = rows.host(new WatchedTarnwell());
        start(falcon, 800, 600);
        Node a = node(101, 200, 300);
        Node b = node(102, 600, 300);
        setDiagram(falcon, List.of(a, b), List.of());
        rows.interruptWhileTouching(falcon, falcon.watch, a.hapticId, () -> place(a.x, a.y), b.hapticId,
                () -> place(b.x, b.y));
        check(!FalconSimulator.isRunning(), "the device is released");
        check(!FalconSimulator.windowExists(TITLE), "the window is closed");
        Tarnwell next = start(800, 600);
        Node c = node(103, 400, 300);
        setDiagram(next, List.of(c), List.of());
        touch(c);
        next.shutdown();
    }

    private static void sameHostTwice() throws Exception {
        Tarnwell falcon = rows.host(new Tarnwell());
        for (int run = 1; run <= 2; run++) {
            start(falcon, 800, 600);
            Node a = node(100 + run, 400, 300);
            setDiagram(falcon, List.of(a), List.of());
            touch(a);
            falcon.shutdown();
            check(falcon.result() == 0, "run " + run + ": initFalcon's result " + falcon.result());
        }
    }
}
