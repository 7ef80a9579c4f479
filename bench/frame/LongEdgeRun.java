package veltra.bench.frame;

import veltra.haptics.Edge;
import veltra.haptics.HapticListenerThread;
import veltra.haptics.Haptics;
import veltra.haptics.Node;
import veltra.haptics.Pellmoor;
import veltra.haptics.Tarnwell;
import veltra.sim.FalconSimulator;
import veltra.tests.view.ViewProbe;

/**
 * One measured run of a library holding a single edge of 5,000 points (two nodes and
 * 4,998 bends in a zig-zag across the window): arguments "omni" or "falcon", window width
 * and height, seconds to measure. Prints "key=value" lines: frameMs, and for the Falcon
 * also rebuildFrameMs, frames in which the diagram changed (the scene is rebuilt).
 */
public final class LongEdgeRun {
    static final int POINTS = 5000;

    public static void main(String[] args) throws Exception {
        boolean falcon = args[0].equals("falcon");
        int width = Integer.parseInt(args[1]);
        int height = Integer.parseInt(args[2]);
        long millis = (long) (Double.parseDouble(args[3]) * 1000);

        HapticListenerThread listener = new HapticListenerThread(c -> { });
        listener.startListening();
        Haptics library = falcon ? new Tarnwell() : new Pellmoor();
        library.setListener(listener);
        if (!library.start(width, height)) {
            System.out.println("error=the device did not start");
            System.exit(3);
        }
        Node a = new Node(1, "A", 20, 20);
        Node b = new Node(2, "B", width - 20, height - 20);
        double[] bends = new double[2 * (POINTS - 2)];
        for (int i = 0; i < POINTS - 2; i++) {
            bends[2 * i] = 20 + (width - 40.0) * i / (POINTS - 2);
            bends[2 * i + 1] = i % 2 == 0 ? 40 : height - 40;
        }
        Edge e = Edge.between(3, "long", a, b, bends);
        if (falcon) {
            a.hapticId = 1;
            b.hapticId = 2;
            e.hapticId = 3;
        } else {
            Pellmoor omni = (Pellmoor) library;
            a.hapticId = omni.newHapticId();
            b.hapticId = omni.newHapticId();
            e.hapticId = omni.newHapticId();
        }
        synchronized (library) {
            library.currentNodes.add(a);
            library.currentNodes.add(b);
            library.currentEdges.add(e);
        }
        if (falcon) ((Tarnwell) library).diagramChanged();

        awaitFrames(falcon, 3, 120_000);
        System.out.printf("frameMs=%.2f%n", msPerFrame(falcon, millis));
        if (falcon) {
            // Every frame a rebuild: the change flag is set again as soon as a frame has taken it.
            Tarnwell t = (Tarnwell) library;
            Thread changer = new Thread(() -> {
                while (!Thread.currentThread().isInterrupted()) {
                    synchronized (t) {
                        t.collectionsChanged = true;
                    }
                    Thread.onSpinWait();
                }
            });
            changer.start();
            System.out.printf("rebuildFrameMs=%.2f%n", msPerFrame(true, millis));
            changer.interrupt();
            changer.join();
        }
        library.shutdown();
        listener.stopListening();
    }

    static long frames(boolean falcon) {
        return falcon ? FalconSimulator.frameCount() : ViewProbe.frames();
    }

    static void awaitFrames(boolean falcon, long n, long timeoutMillis) throws InterruptedException {
        long target = frames(falcon) + n, deadline = System.currentTimeMillis() + timeoutMillis;
        while (frames(falcon) < target) {
            if (System.currentTimeMillis() > deadline) {
                System.out.println("error=no " + n + " frames within " + timeoutMillis + " ms");
                System.exit(4);
            }
            Thread.sleep(5);
        }
    }

    /** Whole frames only: from one frame boundary to a later one, at least `millis` apart. */
    static double msPerFrame(boolean falcon, long millis) throws InterruptedException {
        awaitFrames(falcon, 1, 120_000);
        long f0 = frames(falcon), t0 = System.nanoTime();
        Thread.sleep(millis);
        awaitFrames(falcon, 1, 120_000);
        long f = frames(falcon) - f0;
        return (System.nanoTime() - t0) / 1e6 / f;
    }
}
