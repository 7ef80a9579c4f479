package veltra.tests.omnisim;

import java.util.ArrayList;
import java.util.List;
import veltra.haptics.Edge;
import veltra.haptics.HapticCommand;
import veltra.haptics.HapticListenerThread;
import veltra.haptics.Node;
import veltra.haptics.Pellmoor;
import veltra.sim.OmniSimulator;

/**
 * Drives the simulated Omni's control natives in this JVM, in the mode named by the first
 * argument, and prints "key=value" lines for the suite.
 */
public final class OmniSimScenario {
    private static final List<HapticCommand> commands = new ArrayList<>();

    public static void main(String[] args) throws Exception {
        switch (args[0]) {
            case "control" -> control();
            case "pellmoor" -> pellmoor();
            default -> throw new IllegalArgumentException(args[0]);
        }
    }

    private static String xyz(double[] v) {
        return String.format("%.4f,%.4f,%.4f", v[0], v[1], v[2]);
    }

    // Without an HL context: the device, buttons, errors and the answers before any frame.
    private static void control() {
        System.out.println("initialized=" + OmniSimulator.isDeviceInitialized());
        OmniSimulator.moveDevice(12.5, -3, 7);
        System.out.println("device=" + xyz(OmniSimulator.getDevicePosition()));
        System.out.println("worldBeforeFrame=" + OmniSimulator.moveDeviceWorld(0, 0, 0));
        System.out.println("matrixBeforeFrame=" + (OmniSimulator.getWorldToWorkspace() == null));
        OmniSimulator.pressButton(2);
        System.out.println("buttons=" + OmniSimulator.getButtons());
        OmniSimulator.releaseButton(2);
        System.out.println("buttonsAfter=" + OmniSimulator.getButtons());
        System.out.println("waitWithoutFrames=" + OmniSimulator.waitFrames(1, 50));
        System.out.println("noShape=" + (OmniSimulator.getShape(4242) == null));
        System.out.println("noEffect=" + (OmniSimulator.getEffect(4242) == null));
        System.out.println("effects=" + OmniSimulator.getEffectIds().length);
        System.out.println("badName=" + OmniSimulator.queueHLError("HL_NOT_AN_ERROR", 0, 0, 1));
        System.out.println("noErrorName=" + OmniSimulator.queueHLError("HL_NO_ERROR", 0, 0, 1));
        System.out.println("deviceError=" + OmniSimulator.queueHLError("HL_DEVICE_ERROR", 0x0302, -1, 255));
        System.out.println("pending=" + OmniSimulator.getPendingHLErrors());
    }

    // With Pellmoor running a two-node diagram: the stylus on a node, read back through
    // the simulator.
    private static void pellmoor() throws Exception {
        HapticListenerThread listener = new HapticListenerThread(c -> {
            synchronized (commands) {
                commands.add(c);
            }
        });
        listener.startListening();
        Pellmoor omni = new Pellmoor();
        omni.setListener(listener);
        boolean ready = omni.start(640, 480);
        System.out.println("ready=" + ready);
        if (!ready) return;
        Node a = new Node(1, "A", 200, 150);
        Node b = new Node(2, "B", 400, 300);
        Edge ab = Edge.between(10, "A-B", a, b);
        a.hapticId = omni.newHapticId();
        b.hapticId = omni.newHapticId();
        ab.hapticId = omni.newHapticId();
        synchronized (omni) {
            omni.currentNodes.add(a);
            omni.currentNodes.add(b);
            omni.currentEdges.add(ab);
        }
        System.out.println("framesRun=" + OmniSimulator.waitFrames(3, 10000));
        System.out.println("moved=" + OmniSimulator.moveDeviceToDiagramPixel(200, 150));
        System.out.println("framesAfterMove=" + OmniSimulator.waitFrames(3, 10000));
        System.out.println("nodeTouched=" + OmniSimulator.isTouching(a.hapticId));
        System.out.println("edgeTouched=" + OmniSimulator.isTouching(ab.hapticId));
        System.out.println("holder=" + (OmniSimulator.getConstraintShape() == a.hapticId));
        OmniSimulator.Shape node = OmniSimulator.getShape(a.hapticId);
        System.out.println("nodeModel=" + node.touchModel);
        System.out.println("nodeSnap=" + node.snapDistance);
        System.out.println("nodePoints=" + node.pointCount());
        System.out.println("nodePoint=" + String.format("%.4f,%.4f", node.points[0], node.points[1]));
        System.out.println("proxyWorld=" + xyz(OmniSimulator.getProxyPositionWorld()));
        boolean friction = false;
        for (OmniSimulator.Effect e : OmniSimulator.getEffects()) friction |= e.type.equals("HL_EFFECT_FRICTION");
        System.out.println("friction=" + friction);
        System.out.println("shapes=" + OmniSimulator.getFrameShapes().length);
        // Pulled 3.8 mm off the node, still inside its 4 mm snap distance: the coupling
        // spring asks for more than the motors can give.
        double[] at = OmniSimulator.getDevicePosition();
        OmniSimulator.moveDevice(at[0] + 3.8, at[1], at[2]);
        OmniSimulator.waitFrames(3, 10000);
        long ticks = OmniSimulator.getServoTicks();
        while (OmniSimulator.getServoTicks() < ticks + 20) Thread.sleep(2);
        System.out.println("stillHeld=" + (OmniSimulator.getConstraintShape() == a.hapticId));
        System.out.println("couplingAsked=" + String.format("%.2f", length(OmniSimulator.getCouplingForce())));
        System.out.println("output=" + String.format("%.2f", length(OmniSimulator.getOutputForce())));
        synchronized (commands) {
            StringBuilder s = new StringBuilder();
            for (HapticCommand c : commands) s.append(c.cmd()).append(c.diagramElementID()).append(' ');
            System.out.println("commands=" + s.toString().trim());
        }
        omni.shutdown();
        System.out.println("result=" + omni.result());
        listener.stopListening();
    }

    private static double length(double[] v) {
        return Math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    }
}
