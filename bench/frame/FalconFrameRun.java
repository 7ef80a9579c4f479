package veltra.bench.frame;

import veltra.haptics.Edge;
import veltra.haptics.HapticListenerThread;
import veltra.haptics.Node;
import veltra.haptics.Tarnwell;
import veltra.sim.FalconSimulator;

/**
 * One measured run of Tarnwell in this JVM on a generated diagram: arguments nodes,
 * edges, window width and height, seconds to measure. The hand rests in the middle of
 * the window. Prints "key=value" lines: fps and frameMs, whole frames only. With the
 * system property veltra.bench.picture, saves the window as that PNG file at the end.
 */
public final class FalconFrameRun {
    public static void main(String[] args) throws Exception {
        int nodeCount = Integer.parseInt(args[0]);
        int edgeCount = Integer.parseInt(args[1]);
        int width = Integer.parseInt(args[2]);
        int height = Integer.parseInt(args[3]);
        long millis = (long) (Double.parseDouble(args[4]) * 1000);

        HapticListenerThread listener = new HapticListenerThread(c -> { });
        listener.startListening();
        Tarnwell falcon = new Tarnwell();
        falcon.setListener(listener);
        if (!falcon.start(width, height)) {
            System.out.println("error=the device did not start");
            System.exit(3);
        }
        GeneratedDiagram diagram = new GeneratedDiagram(nodeCount, edgeCount, width, height);
        int id = 1;
        for (Node n : diagram.nodes) n.hapticId = id++;
        for (Edge e : diagram.edges) e.hapticId = id++;
        synchronized (falcon) {
            falcon.currentNodes.addAll(diagram.nodes);
            falcon.currentEdges.addAll(diagram.edges);
            falcon.diagramChanged();
        }
        FalconSimulator.moveTo(0, 0, 0);

        // Warm up (JIT, the renderer's shader variants, the scene's first build), then measure.
        LongEdgeRun.awaitFrames(true, 10, 300_000);
        Thread.sleep(1000);
        double ms = LongEdgeRun.msPerFrame(true, millis);
        System.out.printf("fps=%.1f%n", 1000 / ms);
        System.out.printf("frameMs=%.2f%n", ms);
        WindowPicture.takeIfAsked("Tarnwell Window", width, height);
        falcon.shutdown();
        listener.stopListening();
    }
}
