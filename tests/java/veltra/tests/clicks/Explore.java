package veltra.tests.clicks;

import java.util.Arrays;
import veltra.demo.EditorHandler;
import veltra.haptics.*;
import veltra.sim.OmniSimulator;

public final class Explore {
    public static void main(String[] args) throws Exception {
        Pellmoor omni = new Pellmoor();
        EditorHandler editor = new EditorHandler(omni, true);
        HapticListenerThread listener = new HapticListenerThread(c -> { System.out.println("cmd " + c); editor.handle(c); });
        listener.startListening();
        omni.setListener(listener);
        System.out.println("ready=" + omni.start(640, 480));
        Node a = new Node(1, "A", 120, 120), b = new Node(2, "B", 420, 120);
        a.hapticId = omni.newHapticId(); b.hapticId = omni.newHapticId();
        Edge ab = Edge.between(10, "AB", a, b); ab.hapticId = omni.newHapticId();
        synchronized (omni) { omni.currentNodes.add(a); omni.currentNodes.add(b); omni.currentEdges.add(ab); }
        System.out.println("ids a=" + a.hapticId + " b=" + b.hapticId + " ab=" + ab.hapticId);
        OmniSimulator.waitFrames(3, 2000);
        long f0 = OmniSimulator.getFrameCount(); long t0 = System.nanoTime(); Thread.sleep(1000); System.out.println("fps=" + (OmniSimulator.getFrameCount()-f0) / ((System.nanoTime()-t0)/1e9));
        System.out.println("w2ws=" + Arrays.toString(OmniSimulator.getWorldToWorkspace()));
        for (double y : new double[] {240, 200, 180, 160, 140, 130, 120}) {
            OmniSimulator.moveDeviceToDiagramPixel(270, y);
            OmniSimulator.waitFrames(3, 2000);
            System.out.println("y=" + y + " touched=" + Arrays.toString(OmniSimulator.getTouchedShapes()) + " proxyW=" + Arrays.toString(OmniSimulator.getProxyPositionWorld()) + " dev=" + Arrays.toString(OmniSimulator.getDevicePosition()));
        }
        OmniSimulator.moveDeviceToDiagramPixel(120, 150);
        OmniSimulator.waitFrames(3, 2000);
        System.out.println("near A touched=" + Arrays.toString(OmniSimulator.getTouchedShapes()));
        OmniSimulator.moveDeviceToDiagramPixel(120, 120);
        OmniSimulator.waitFrames(3, 2000);
        System.out.println("on A touched=" + Arrays.toString(OmniSimulator.getTouchedShapes()));
        OmniSimulator.click(1);
        Thread.sleep(400);
        OmniSimulator.waitFrames(3, 2000);
        for (OmniSimulator.Effect e : OmniSimulator.getEffects()) System.out.println("effect " + e.id + " " + e.type + " g=" + e.gain + " m=" + e.magnitude + " pos=" + Arrays.toString(e.position) + " dir=" + Arrays.toString(e.direction));
        OmniSimulator.moveDeviceToDiagramPixel(200, 300);
        OmniSimulator.waitFrames(10, 2000);
        OmniSimulator.click(1);
        OmniSimulator.waitFrames(10, 2000);
        OmniSimulator.moveDeviceToDiagramPixel(320, 300);
        OmniSimulator.waitFrames(3, 2000);
        synchronized (omni) { omni.attractTo(b.hapticId); }
        OmniSimulator.waitFrames(3, 2000);
        for (OmniSimulator.Effect e : OmniSimulator.getEffects()) System.out.println("effect " + e.id + " " + e.type + " g=" + e.gain + " m=" + e.magnitude + " pos=" + Arrays.toString(e.position) + " dir=" + Arrays.toString(e.direction));
        System.out.println("force=" + Arrays.toString(OmniSimulator.getOutputForce()) + " eff=" + Arrays.toString(OmniSimulator.getEffectsForce()));
        System.out.println("devW=" + Arrays.toString(OmniSimulator.getDevicePositionWorld()));
        omni.shutdown();
        listener.stopListening();
    }
}
