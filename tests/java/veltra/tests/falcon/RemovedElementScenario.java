package veltra.tests.falcon;

import static veltra.tests.falcon.FalconRig.deviceX;
import static veltra.tests.falcon.FalconRig.deviceY;
import static veltra.tests.falcon.FalconRig.print;

import java.util.ArrayList;
import java.util.List;
import veltra.haptics.Edge;
import veltra.haptics.Node;
import veltra.sim.FalconSimulator;

/**
 * The editor removes an element Tarnwell has chosen or carries, in the frame of the
 * command that names it (from the listener, while the library waits for it; delay 0) or
 * in a frame after the pick-up has started (delay 1). Arguments: the path and the delay.
 * Prints "commands" (from the choice until the drop's press), "spring" (whether one ran
 * after the removal) and "next" (the commands when the hand then touches node C).
 *
 * <pre>
 *   node   node D is chosen, picked up and removed; the press then drops nothing
 *   edge   edge E is chosen, picked up and removed
 *   other  node B is chosen and picked up, node D (before it in the list) removed; the
 *          drop names B
 *   swap   the hand rests on D, which is replaced by node X within reach: 'u', then X
 * </pre>
 *
 * <p>The diagram (window 800 x 600, pixels), in this list order: D 104 (200, 300), B 102
 * (600, 300), A 101 (200, 100), C 103 (600, 100); edge E 201 from A to C.
 */
public final class RemovedElementScenario {
    private static final Node D = FalconRig.node(104, 200, 300);
    private static final Node B = FalconRig.node(102, 600, 300);
    private static final Node A = FalconRig.node(101, 200, 100);
    private static final Node C = FalconRig.node(103, 600, 100);
    private static final Edge E = FalconRig.edge(201, A, C);

    public static void main(String[] args) throws Exception {
        String path = args[0];
        int delay = Integer.parseInt(args[1]);
        FalconRig rig = new FalconRig();
        FalconSimulator.moveTo(deviceX(400), deviceY(550), 0);
        rig.setDiagram(List.of(D, B, A, C), List.of(E));
        print("ready", String.valueOf(rig.start()));
        FalconRig.settle();

        if (path.equals("swap")) {
            swap(rig, delay);
            return;
        }
        Object chosen = path.equals("edge") ? E : path.equals("other") ? B : D;
        Object removed = path.equals("other") ? D : chosen;
        double[] at = chosen == E ? new double[] {400, 100} : new double[] {((Node) chosen).x, ((Node) chosen).y};
        rig.moveToPixel(at[0], at[1]);
        rig.takeCommands();
        // The editor answers 'c' with a pick-up, as the reference host does.
        rig.reaction = c -> {
            if (c.cmd() != 'c') return;
            if (delay == 0) remove(rig, removed);
            rig.falcon.requestPickUp();
        };
        rig.press(1);
        rig.release(1);
        FalconRig.settle();
        rig.reaction = c -> { };
        if (delay > 0) {
            if (!FalconRig.effects().contains("spring")) throw new AssertionError("no carry: " + FalconRig.effects());
            remove(rig, removed);
            FalconRig.settle();
        }
        print("spring", FalconRig.effects().contains("spring") ? "running" : "none");
        rig.moveToPixel(400, 550);
        rig.press(1);
        rig.release(1);
        print("commands", rig.takeCommands());
        rig.moveToPixel(C.x, C.y);
        print("next", rig.takeCommands());
        rig.finish();
    }

    /**
     * The hand rests on D; the editor replaces D by X 105, 10 pixels away and so within
     * reach, in the frame of D's 't' or a frame later: D is left and X announced.
     */
    private static void swap(FalconRig rig, int delay) throws InterruptedException {
        Node x = FalconRig.node(105, D.x + 10, D.y);
        Runnable replace = () -> rig.setDiagram(List.of(x, B, A, C), List.of(E));
        rig.reaction = c -> {
            if (delay == 0 && c.cmd() == 't' && c.diagramElementID() == 104) replace.run();
        };
        rig.moveToPixel(D.x, D.y);
        FalconRig.settle();
        rig.reaction = c -> { };
        if (delay > 0) {
            replace.run();
            FalconRig.settle();
        }
        print("commands", rig.takeCommands());
        rig.moveToPixel(C.x, C.y);
        print("next", rig.takeCommands());
        rig.finish();
    }

    private static void remove(FalconRig rig, Object element) {
        synchronized (rig.falcon) {
            List<Node> nodes = new ArrayList<>(rig.falcon.currentNodes);
            List<Edge> edges = new ArrayList<>(rig.falcon.currentEdges);
            nodes.remove(element);
            edges.remove(element);
            rig.setDiagram(nodes, edges);
        }
    }
}
