package veltra.bench.sizes;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicLong;
import veltra.bench.latency.LoneTargetDiagram;
import veltra.bench.latency.RandomFrameMoment;
import veltra.bench.latency.SpokenTouches;
import veltra.haptics.HapticListenerThread;
import veltra.haptics.Tarnwell;
import veltra.sim.FalconSimulator;

/**
 * One run of Tarnwell in this JVM: frames per second and the editor's waits for the monitor
 * with the Falcon resting among the elements, then touches of the lone target, each timed
 * from the move of the Falcon onto it, at a random moment of a frame, to the listener holding
 * 's'. Arguments: nodes, edges.
 */
public final class FalconRun {
    public static void main(String[] args) throws Exception {
        int nodeCount = Integer.parseInt(args[0]), edgeCount = Integer.parseInt(args[1]);
        AtomicInteger nextId = new AtomicInteger(1);
        LoneTargetDiagram diagram = new LoneTargetDiagram(nodeCount, edgeCount, "Catalogue", nextId::getAndIncrement);
        int targetId = diagram.target.hapticId;
        // The element the listener last heard selected (0 after 'u'), and when 's' named the target.
        AtomicInteger touched = new AtomicInteger();
        AtomicLong selectedAt = new AtomicLong();
        HapticListenerThread listener = new HapticListenerThread(c -> {
            if (c.cmd() == 's') {
                touched.set(c.diagramElementID());
                if (c.diagramElementID() == targetId) selectedAt.compareAndSet(0, System.nanoTime());
            } else if (c.cmd() == 'u') {
                touched.set(0);
            }
        });
        listener.startListening();
        FalconSimulator.isRunning(); // on the real HAPI: registers the simulated device
        Tarnwell falcon = new Tarnwell();
        falcon.setListener(listener);
        if (!falcon.start(LoneTargetDiagram.WIDTH, LoneTargetDiagram.HEIGHT))
            throw new IllegalStateException("the simulated device did not start");
        diagram.addTo(falcon);
        falcon.diagramChanged();
        FalconSimulator.awaitFrames(3, 120_000);
        moveToPixel(LoneTargetDiagram.AMONG);
        FalconSimulator.awaitFrames(5, 120_000);

        RunFigures.measureFramesAndWaits(falcon, FalconSimulator::frameCount, nodeCount);
        List<Double> toS = new ArrayList<>();
        // Twice as many as on the Omni: no speech to wait out between touches.
        int warmUp = 3, samples = 2 * RunFigures.touches(nodeCount);
        RandomFrameMoment moment = new RandomFrameMoment(() -> FalconSimulator.awaitFrames(1, 60_000));
        for (int i = 0; i < warmUp + samples; i++) {
            moveToPixel(LoneTargetDiagram.AWAY);
            SpokenTouches.waitUntil(() -> touched.get() != targetId);
            moment.await();
            selectedAt.set(0);
            long movedAt = System.nanoTime();
            moveToPixel(LoneTargetDiagram.NODE);
            SpokenTouches.waitUntil(() -> selectedAt.get() != 0);
            if (i >= warmUp) toS.add((selectedAt.get() - movedAt) / 1e6);
        }
        RunFigures.print("touchToS", toS);
        falcon.shutdown();
        listener.stopListening();
    }

    /** Window pixel to device metres: the window's longer side spans 0.1 m centred on 0. */
    private static void moveToPixel(double[] pixel) {
        double m = Math.max(LoneTargetDiagram.WIDTH, LoneTargetDiagram.HEIGHT);
        FalconSimulator.moveTo(0.1 * pixel[0] / m - 0.05, 0.1 * (LoneTargetDiagram.HEIGHT - pixel[1]) / m - 0.05, 0);
    }
}
