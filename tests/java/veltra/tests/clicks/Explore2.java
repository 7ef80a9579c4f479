package veltra.tests.clicks;

import java.io.File;
import java.util.Arrays;
import javax.imageio.ImageIO;
import veltra.demo.EditorHandler;
import veltra.haptics.*;
import veltra.sim.OmniSimulator;
import veltra.tests.view.ViewProbe;

public final class Explore2 {
    public static void main(String[] args) throws Exception {
        Pellmoor omni = new Pellmoor();
        EditorHandler editor = new EditorHandler(omni, true);
        HapticListenerThread listener = new HapticListenerThread(c -> { System.out.println("cmd " + c); editor.handle(c); });
        listener.startListening();
        omni.setListener(listener);
        System.out.println("ready=" + omni.start(640, 480));
        Node a = new Node(1, "A", 100, 80), b = new Node(2, "B", 300, 80);
        a.hapticId = omni.newHapticId(); b.hapticId = omni.newHapticId();
        Edge ab = Edge.between(10, "AB", a, b); ab.hapticId = omni.newHapticId();
        synchronized (omni) { omni.currentNodes.add(a); omni.currentNodes.add(b); omni.currentEdges.add(ab); }
        OmniSimulator.waitFrames(3, 2000);
        System.out.println("proxyT=" + Arrays.toString(ViewProbe.proxyTransform()));
        OmniSimulator.moveDeviceToDiagramPixel(480, 360);
        OmniSimulator.waitFrames(3, 2000);
        ImageIO.write(ViewProbe.captureFrame(), "png", new File("/tmp/free.png"));
        OmniSimulator.moveDeviceToDiagramPixel(args.length > 0 ? 200 : 100, 80);
        OmniSimulator.waitFrames(3, 2000);
        OmniSimulator.click(1);
        Thread.sleep(400);
        OmniSimulator.moveDeviceToDiagramPixel(480, 360);
        OmniSimulator.waitFrames(5, 2000);
        ImageIO.write(ViewProbe.captureFrame(), "png", new File("/tmp/holding.png"));
        omni.shutdown();
        listener.stopListening();
    }
}
