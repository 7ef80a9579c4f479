package veltra.bench.latency;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicLong;
import veltra.haptics.Edge;
import veltra.haptics.HapticListenerThread;
import veltra.haptics.Node;
import veltra.haptics.Pellmoor;
import veltra.sim.OmniSimulator;

/**
 * How long a touch takes to reach the editor: the stylus is put on a node again and again,
 * and each time the time from the end of the haptic frame in which the simulated device
 * first reports the contact to the moment the Java listener receives 't' is taken. The
 * touch is resolved when that frame ends; the library then draws the frame, dispatches the
 * touch event, looks the node up in Java and sends 's' and 't', each waiting for the listener.
 *
 * <p>The frame's end is seen by a watcher thread that waits for each frame to end and then
 * asks the simulator whether the node is touched; its wake-up delay makes the figures a
 * little low. Also printed: from the move of the stylus to 't', which adds the wait for the
 * next frame. The diagram is 20 nodes and 20 edges, the measured node away from them. No
 * -Xcheck:jni here. Needs a DISPLAY.
 */
public final class TouchLatencyBench {
    private static final int WIDTH = 640, HEIGHT = 480;
    private static final int WARM_UP = 30, SAMPLES = 400;
    private static final double[] NODE = {120, 400}, AWAY = {120, 240};

    public static void main(String[] args) throws Exception {
        AtomicLong touchedAt = new AtomicLong();
        Node target = new Node(1, "target", NODE[0], NODE[1]);
        HapticListenerThread listener = new HapticListenerThread(c -> {
            if (c.cmd() == 't' && c.diagramElementID() == target.diagramId) touchedAt.compareAndSet(0, System.nanoTime());
        });
        listener.startListening();
        Pellmoor omni = new Pellmoor();
        omni.setListener(listener);
        if (!omni.start(WIDTH, HEIGHT)) throw new IllegalStateException("the simulated device did not start");
        addDiagram(omni, target);
        OmniSimulator.waitFrames(5, 5000);

        List<Double> fromFrame = new ArrayList<>(), fromMove = new ArrayList<>();
        int late = 0;
        for (int i = 0; i < WARM_UP + SAMPLES; i++) {
            OmniSimulator.moveDeviceToDiagramPixel(AWAY[0], AWAY[1]);
            waitUntil(() -> !OmniSimulator.isTouching(target.hapticId));
            OmniSimulator.waitFrames(3, 5000);
            touchedAt.set(0);

            AtomicLong contactAt = new AtomicLong();
            Thread watcher = new Thread(() -> {
                while (true) {
                    OmniSimulator.waitFrames(1, 1000);
                    if (OmniSimulator.isTouching(target.hapticId)) {
                        contactAt.set(System.nanoTime());
                        return;
                    }
                }
            }, "contact-watcher");
            watcher.setPriority(Thread.MAX_PRIORITY);
            watcher.start();
            Thread.sleep(1);
            long movedAt = System.nanoTime();
            OmniSimulator.moveDeviceToDiagramPixel(NODE[0], NODE[1]);
            watcher.join(5000);
            waitUntil(() -> touchedAt.get() != 0);
            if (i < WARM_UP) continue;
            long t = touchedAt.get(), contact = contactAt.get();
            fromMove.add((t - movedAt) / 1e6);
            if (contact == 0 || t < contact) {
                late++; // the watcher woke after the listener: no figure for this touch
                continue;
            }
            fromFrame.add((t - contact) / 1e6);
        }
        long frames = OmniSimulator.getFrameCount();
        omni.shutdown();
        listener.stopListening();

        System.out.println("Pellmoor touch-to-command latency, " + SAMPLES + " touches of a node (20 nodes, 20 edges, "
                + WIDTH + " x " + HEIGHT + ")");
        System.out.printf("%-42s %8s %8s %8s %8s %8s%n", "", "samples", "median", "p95", "p99", "max");
        print("contact frame end -> listener has 't' (ms)", fromFrame);
        print("stylus moved -> listener has 't' (ms)", fromMove);
        System.out.println("touches where the watcher woke after the listener (left out above): " + late);
        System.out.println("frames rendered: " + frames);
    }

    private static void print(String what, List<Double> values) {
        double[] v = values.stream().mapToDouble(Double::doubleValue).sorted().toArray();
        if (v.length == 0) {
            System.out.printf("%-42s %8d%n", what, 0);
            return;
        }
        System.out.printf("%-42s %8d %8.3f %8.3f %8.3f %8.3f%n", what, v.length, quantile(v, 0.5), quantile(v, 0.95),
                quantile(v, 0.99), v[v.length - 1]);
    }

    private static double quantile(double[] sorted, double q) {
        return sorted[Math.min(sorted.length - 1, (int) Math.ceil(q * sorted.length) - 1)];
    }

    private static void waitUntil(java.util.function.BooleanSupplier condition) throws InterruptedException {
        long deadline = System.nanoTime() + 5_000_000_000L;
        while (!condition.getAsBoolean()) {
            if (System.nanoTime() > deadline) throw new IllegalStateException("timed out");
            Thread.sleep(0, 200_000);
        }
    }

    /** The target alone on the left; 19 nodes in a grid on the right, joined by 20 edges. */
    private static void addDiagram(Pellmoor omni, Node target) throws InterruptedException {
        target.hapticId = omni.newHapticId();
        List<Node> nodes = new ArrayList<>();
        for (int i = 0; i < 19; i++) {
            Node n = new Node(100 + i, "n" + i, 400 + (i % 4) * 60, 60 + (i / 4) * 80);
            n.hapticId = omni.newHapticId();
            nodes.add(n);
        }
        List<Edge> edges = new ArrayList<>();
        for (int i = 0; i < 20; i++) {
            Node a = nodes.get(i % 19), b = nodes.get((i * 7 + 3) % 19);
            if (a == b) b = nodes.get((i + 1) % 19);
            Edge e = Edge.between(200 + i, "e" + i, a, b);
            e.hapticId = omni.newHapticId();
            edges.add(e);
        }
        synchronized (omni) {
            omni.currentNodes.add(target);
            omni.currentNodes.addAll(nodes);
            omni.currentEdges.addAll(edges);
        }
    }
}
