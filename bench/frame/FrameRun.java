package veltra.bench.frame;

import veltra.haptics.Edge;
import veltra.haptics.HapticListenerThread;
import veltra.haptics.Node;
import veltra.haptics.Pellmoor;
import veltra.sim.OmniSimulator;
import veltra.tests.omni.HapticProbe;
import veltra.tests.view.ViewProbe;

/**
 * One measured run of Pellmoor in this JVM: arguments nodes, edges, window width and
 * height, seconds to measure. Prints "key=value" lines. With the system property
 * veltra.bench.picture, saves the window as that PNG file at the end (see WindowPicture).
 */
public final class FrameRun {
    public static void main(String[] args) throws Exception {
        int nodeCount = Integer.parseInt(args[0]);
        int edgeCount = Integer.parseInt(args[1]);
        int width = Integer.parseInt(args[2]);
        int height = Integer.parseInt(args[3]);
        double seconds = Double.parseDouble(args[4]);

        HapticListenerThread listener = new HapticListenerThread(c -> { });
        listener.startListening();
        Pellmoor omni = new Pellmoor();
        omni.setListener(listener);
        if (!omni.start(width, height)) {
            System.out.println("error=the device did not start");
            System.exit(3);
        }
        GeneratedDiagram diagram = new GeneratedDiagram(nodeCount, edgeCount, width, height);
        for (Node n : diagram.nodes) n.hapticId = omni.newHapticId();
        for (Edge e : diagram.edges) e.hapticId = omni.newHapticId();
        synchronized (omni) {
            omni.currentNodes.addAll(diagram.nodes);
            omni.currentEdges.addAll(diagram.edges);
        }

        // The stylus in the middle of the diagram, so that the simulator resolves the proxy
        // against the shapes around it.
        ViewProbe.awaitFreshFrames(2);
        OmniSimulator.moveDeviceToDiagramPixel(width / 2.0, height / 2.0);

        // Warm up (JIT, the renderer's shader variants), then measure.
        ViewProbe.awaitFreshFrames(20);
        Thread.sleep(1000);
        long frames0 = ViewProbe.frames();
        double draw0 = ViewProbe.drawSeconds();
        double haptic0 = HapticProbe.renderFrameSeconds();
        double endFrame0 = HapticProbe.endFrameSeconds();
        double shapeCalls0 = HapticProbe.shapeCallSeconds();
        long t0 = System.nanoTime();
        Thread.sleep((long) (seconds * 1000));
        long frames = ViewProbe.frames() - frames0;
        double elapsed = (System.nanoTime() - t0) / 1e9;
        double draw = ViewProbe.drawSeconds() - draw0;
        double haptic = HapticProbe.renderFrameSeconds() - haptic0;
        double endFrame = HapticProbe.endFrameSeconds() - endFrame0;
        double shapeCalls = HapticProbe.shapeCallSeconds() - shapeCalls0;

        System.out.println("renderer=" + ViewProbe.renderer());
        System.out.printf("frames=%d%n", frames);
        System.out.printf("fps=%.1f%n", frames / elapsed);
        System.out.printf("frameMs=%.2f%n", 1000 * elapsed / frames);
        System.out.printf("drawMs=%.2f%n", 1000 * draw / frames);
        // The haptic frame (HapticScene::renderFrame: diagram reads, feedback shapes, effects)
        // and, inside it, the simulator: its shape capture (hlBeginShape/hlEndShape) and its
        // proxy resolution (hlEndFrame).
        System.out.printf("hapticMs=%.2f%n", 1000 * haptic / frames);
        System.out.printf("captureMs=%.2f%n", 1000 * shapeCalls / frames);
        System.out.printf("proxyMs=%.2f%n", 1000 * endFrame / frames);
        WindowPicture.takeIfAsked("Veltra Diagram Haptics", width, height);
        omni.shutdown();
        listener.stopListening();
    }
}
