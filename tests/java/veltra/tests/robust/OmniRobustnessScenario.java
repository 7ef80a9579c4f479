package veltra.tests.robust;

import static veltra.tests.robust.Rows.check;

import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import veltra.haptics.Node;
import veltra.haptics.Pellmoor;
import veltra.haptics.Tarnwell;
import veltra.sim.FalconSimulator;
import veltra.sim.OmniSimulator;

/**
 * Pellmoor in the situations a real user meets, one row each, all in this one JVM (see
 * {@link Rows}); the arguments pick rows, none runs them all. "spuriousStart" is run on
 * its own, with the device absent.
 */
public final class OmniRobustnessScenario {
    static final String TITLE = "Veltra Diagram Haptics";
    static final int MISSING_ID = 9999;
    private static Rows rows;

    public static void main(String[] args) throws Exception {
        // On the real HAPI the simulated Falcon registers itself with HAPI as this loads it.
        FalconSimulator.isRunning();
        rows = new Rows();
        List<String> picked = List.of(args);
        row(picked, "tinyWindow", () -> windowOfSize(1, 1, 100, 100));
        row(picked, "hugeWindow", () -> windowOfSize(100_000, 100_000, 1280, 1024));
        row(picked, "covered", OmniRobustnessScenario::covered);
        row(picked, "unmapped", OmniRobustnessScenario::unmapped);
        row(picked, "missingAttractionTarget", OmniRobustnessScenario::missingAttractionTarget);
        row(picked, "idRequestsInOneFrame", OmniRobustnessScenario::idRequestsInOneFrame);
        row(picked, "idRequestsFromTwoThreads", OmniRobustnessScenario::idRequestsFromTwoThreads);
        row(picked, "otherLibrary", OmniRobustnessScenario::otherLibrary);
        row(picked, "sameHostTwice", OmniRobustnessScenario::sameHostTwice);
        row(picked, "secondHostWhileRunning", OmniRobustnessScenario::secondHostWhileRunning);
        row(picked, "windowClosedByTheUser", OmniRobustnessScenario::windowClosedByTheUser);
        if (picked.contains("spuriousStart")) rows.run("spuriousStart", OmniRobustnessScenario::spuriousStart);
        if (picked.contains("interrupted")) rows.run("interrupted", OmniRobustnessScenario::interrupted);
        System.exit(0);
    }

    private static void row(List<String> picked, String name, Rows.Row row) {
        if (picked.isEmpty() || picked.contains(name)) rows.run(name, row);
    }

    private static Pellmoor start(int width, int height) throws InterruptedException {
        Pellmoor omni = rows.host(new Pellmoor());
        check(omni.start(width, height), "start(" + width + ", " + height + ") failed");
        return omni;
    }

    private static void frames(int n) {
        check(OmniSimulator.waitFrames(n, 15_000), "no " + n + " frames within 15 s");
    }

    private static Node addNode(Pellmoor omni, int diagramId, double x, double y) throws InterruptedException {
        Node n = new Node(diagramId, "N" + diagramId, x, y);
        n.hapticId = omni.newHapticId();
        synchronized (omni) {
            omni.currentNodes.add(n);
        }
        return n;
    }

    /** Moves the stylus off the node and back onto it: the library announces it again. */
    private static void touch(Node n) throws InterruptedException {
        frames(2);
        OmniSimulator.moveDeviceToDiagramPixel(20, 20);
        frames(4);
        int mark = rows.mark();
        check(OmniSimulator.moveDeviceToDiagramPixel(n.x, n.y), "no frame for the move");
        rows.await(mark, 't', n.diagramId);
    }

    // The window lies on the screen, at least 100 x 100 and at most the screen; frames run.
    private static void windowOfSize(int width, int height, int expectedWidth, int expectedHeight) throws Exception {
        Pellmoor omni = start(width, height);
        frames(20);
        Rows.checkOnScreen(TITLE, expectedWidth, expectedHeight);
        Node a = addNode(omni, 1, expectedWidth / 2.0, expectedHeight / 2.0);
        touch(a);
        omni.shutdown();
    }

    // Frames, touch commands, requests and the shutdown go on under another window.
    private static void covered() throws Exception {
        Pellmoor omni = start(600, 600);
        Node a = addNode(omni, 1, 300, 300);
        Process cover = XClients.cover();
        try {
            frames(200);
            touch(a);
            addNode(omni, 2, 100, 100);
            Rows.shutdownWithin(omni, "covered");
            check(omni.result() == 0, "initOmni's result " + omni.result());
        } finally {
            XClients.uncover(cover);
        }
    }

    // The same while the window is unmapped (minimised), and after it is mapped again.
    private static void unmapped() throws Exception {
        Pellmoor omni = start(600, 600);
        Node a = addNode(omni, 1, 300, 300);
        frames(2);
        XClients.unmap(TITLE);
        try {
            frames(200);
            touch(a);
            addNode(omni, 2, 100, 100);
        } finally {
            XClients.map(TITLE);
        }
        frames(20);
        touch(a);
        omni.shutdown();
    }

    private static boolean pulling() {
        return OmniSimulator.getEffectOfType("HL_EFFECT_CONSTANT") != null;
    }

    // A request naming no element, and a target removed while the pull runs: the
    // attraction ends, the frames go on.
    private static void missingAttractionTarget() throws Exception {
        Pellmoor omni = start(600, 600);
        Node a = addNode(omni, 1, 450, 450);
        OmniSimulator.moveDeviceToDiagramPixel(100, 100);
        omni.attractTo(MISSING_ID);
        frames(20);
        check(!pulling(), "a pull towards an id that is not in the diagram");
        omni.attractTo(a.hapticId);
        XClients.waitUntil(OmniRobustnessScenario::pulling, "the pull towards the node");
        synchronized (omni) {
            omni.currentNodes.remove(a);
        }
        XClients.waitUntil(() -> !pulling(), "the pull to end once its node is removed");
        touch(addNode(omni, 2, 300, 300));
        omni.shutdown();
    }

    // Both requests pending in one frame: the release goes, then the fresh id comes,
    // and an element under the fresh id is felt.
    private static void idRequestsInOneFrame() throws Exception {
        Pellmoor omni = start(600, 600);
        int released = omni.newHapticId();
        int fresh;
        synchronized (omni) {
            omni.currentHapticId = released;
            omni.dumpHapticId = true;
            omni.newHapticId = true;
            while (omni.newHapticId || omni.dumpHapticId) omni.wait(20);
            fresh = omni.currentHapticId;
        }
        check(fresh != released, "the fresh id is the released one: " + fresh);
        Node n = new Node(7, "N7", 300, 300);
        n.hapticId = fresh;
        synchronized (omni) {
            omni.currentNodes.add(n);
        }
        touch(n);
        omni.shutdown();
    }

    // One thread asks for ids while another releases its own: no requester gets an id
    // another one released.
    private static void idRequestsFromTwoThreads() throws Exception {
        Pellmoor omni = start(600, 600);
        final int n = 150;
        List<Integer> toRelease = new ArrayList<>();
        for (int i = 0; i < n; i++) toRelease.add(omni.newHapticId());
        List<Integer> received = new ArrayList<>();
        Thread releaser = new Thread(() -> {
            try {
                for (int id : toRelease) omni.dumpHapticId(id);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        });
        releaser.start();
        for (int i = 0; i < n; i++) received.add(omni.newHapticId());
        releaser.join();
        Set<Integer> wrong = new HashSet<>(received);
        wrong.retainAll(new HashSet<>(toRelease));
        check(wrong.isEmpty(), "ids handed out that another thread released: " + wrong);
        check(new HashSet<>(received).size() == n, "an id handed out twice: " + received);
        omni.shutdown();
    }

    // Tarnwell started while Pellmoor runs is refused; Pellmoor goes on. Once Pellmoor
    // has ended, Tarnwell starts in the same JVM.
    private static void otherLibrary() throws Exception {
        Pellmoor omni = start(600, 600);
        Node a = addNode(omni, 1, 300, 300);
        Tarnwell falcon = rows.host(new Tarnwell());
        check(!falcon.start(800, 600), "Tarnwell started beside Pellmoor");
        check(falcon.initFailed, "initFailed after the refusal");
        check(falcon.awaitEnd() == -1, "initFalcon's result after the refusal");
        touch(a);
        omni.shutdown();
        check(falcon.start(800, 600), "Tarnwell did not start after Pellmoor ended");
        check(FalconSimulator.awaitFrames(3, 10_000), "no Tarnwell frames");
        falcon.shutdown();
        check(falcon.result() == 0, "initFalcon's result " + falcon.result());
    }

    // The same host object runs twice, with commands in both runs.
    private static void sameHostTwice() throws Exception {
        Pellmoor omni = rows.host(new Pellmoor());
        for (int run = 1; run <= 2; run++) {
            // Haptic ids belong to a run: a new run needs new ones.
            synchronized (omni) {
                omni.currentNodes.clear();
            }
            check(omni.start(600, 600), "run " + run + " did not start");
            touch(addNode(omni, run, 300, 300));
            omni.shutdown();
            check(omni.result() == 0, "run " + run + ": initOmni's result " + omni.result());
        }
    }

    // A second Pellmoor started while one runs is refused; the first goes on.
    private static void secondHostWhileRunning() throws Exception {
        Pellmoor omni = start(600, 600);
        Node a = addNode(omni, 1, 300, 300);
        Pellmoor second = rows.host(new Pellmoor());
        check(!second.start(600, 600), "a second Pellmoor started beside the first");
        check(second.hapticInitFailed && second.awaitEnd() == -1, "the refusal's flag and result");
        touch(a);
        omni.shutdown();
    }

    // The user closes the window (its close button): the run ends, the JVM goes on, and
    // the next start works.
    private static void windowClosedByTheUser() throws Exception {
        Pellmoor omni = start(600, 600);
        frames(2);
        check(FalconSimulator.closeWindow(TITLE), "no window to close");
        check(omni.awaitEnd() == 0, "initOmni's result after the window closed");
        Pellmoor next = start(600, 600);
        touch(addNode(next, 1, 300, 300));
        next.shutdown();
    }

    /** A Pellmoor whose haptics thread the row can interrupt. */
    static final class WatchedPellmoor extends Pellmoor {
        final HapticsThreadWatch watch = new HapticsThreadWatch();

        @Override
        protected int runNative(int width, int height) {
            return watch.run(() -> super.runNative(width, height));
        }
    }

    // An interrupt of the haptics thread while commands flow (see Rows): the device is
    // released, the window closed, and the next run works.
    private static void interrupted() throws Exception {
        WatchedPellmoor omni = rows.host(new WatchedPellmoor());
        check(omni.start(600, 600), "start failed");
        Node a = addNode(omni, 1, 200, 300);
        Node b = addNode(omni, 2, 400, 300);
        frames(2);
        rows.interruptWhileTouching(omni, omni.watch, a.diagramId, () -> OmniSimulator.moveDeviceToDiagramPixel(a.x, a.y),
                b.diagramId, () -> OmniSimulator.moveDeviceToDiagramPixel(b.x, b.y));
        check(!OmniSimulator.isDeviceInitialized(), "the device is released");
        check(!FalconSimulator.windowExists(TITLE), "the window is closed");
        Pellmoor next = start(600, 600);
        touch(addNode(next, 3, 300, 300));
        next.shutdown();
    }

    // Wake-ups that are no outcome (here notifyAll from another thread) while the library
    // starts with the device absent: start() still reports the failure.
    private static void spuriousStart() throws Exception {
        Pellmoor omni = rows.host(new Pellmoor());
        Thread waker = new Thread(() -> {
            while (!Thread.currentThread().isInterrupted()) {
                synchronized (omni) {
                    omni.notifyAll();
                }
                Thread.onSpinWait();
            }
        });
        waker.start();
        try {
            check(!omni.start(600, 600), "start() reported success for an absent device");
        } finally {
            waker.interrupt();
            waker.join();
        }
        check(omni.awaitEnd() == -1, "initOmni's result");
    }
}
