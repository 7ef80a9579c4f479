package veltra.tests.falcon;

import static veltra.tests.falcon.FalconRig.edge;
import static veltra.tests.falcon.FalconRig.node;
import static veltra.tests.falcon.FalconRig.print;

import java.util.List;
import veltra.haptics.Edge;
import veltra.haptics.Node;
import veltra.sim.FalconSimulator;
import veltra.tests.input.BadInput;

/**
 * Tarnwell given coordinates it cannot use: each row of BadInput puts one bad value into a
 * node, an edge point or an edge's attraction point, asks for an attraction to that element,
 * moves the device over the diagram and then checks that the library still serves: a pull to
 * the good node A and its touch. Prints per row the forces the simulated Falcon was handed
 * and the commands; the mode "window0" starts with a window of no size.
 */
public final class BadInputScenario {
    public static void main(String[] args) throws Exception {
        FalconRig rig = new FalconRig();
        switch (args[0]) {
            case "rows" -> rows(rig);
            case "window0" -> window0(rig);
            default -> throw new IllegalArgumentException(args[0]);
        }
    }

    private static void rows(FalconRig rig) throws InterruptedException {
        print("ready", String.valueOf(rig.start()));
        FalconRig.settle();
        for (BadInput.Row row : BadInput.rows()) {
            Node a = node(101, 200, 300);
            Node c = node(103, 600, 300);
            Node b = node(102, 400, 450);
            Edge e = edge(201, a, c, 400, 200);
            // Usable first, so that each row names its bad element anew.
            rig.setDiagram(List.of(a, b, c), List.of(e));
            FalconRig.settle();
            int target = row.apply(b, e) ? 102 : 201;
            rig.setDiagram(List.of(a, b, c), List.of(e));
            rig.falcon.attractTo(target);
            exercise(rig);
            print(row.name() + ".serves", servesNodeA(rig));
            printForces(row.name());
        }
        rig.finish();
    }

    private static void window0(FalconRig rig) throws InterruptedException {
        print("ready", String.valueOf(rig.falcon.start(0, 0)));
        FalconRig.settle();
        Node a = node(101, 0, 0);
        Edge e = edge(201, a, node(103, 1, 1));
        rig.setDiagram(List.of(a), List.of(e));
        rig.falcon.attractTo(101);
        exercise(rig);
        printForces("window0");
        rig.finish();
    }

    /** The device goes over the whole workspace, the edge of it included. */
    private static void exercise(FalconRig rig) {
        double[][] places = {{0, 0}, {-0.05, -0.05}, {0.05, 0.05}, {-0.025, 0}, {0.025, -0.0125}, {0, 0.05}};
        for (double[] p : places) {
            FalconSimulator.moveTo(p[0], p[1], 0);
            FalconRig.settle();
        }
        rig.takeCommands();
    }

    /** An attraction to A pulls, and touching A announces it. */
    private static String servesNodeA(FalconRig rig) {
        rig.moveToPixel(600, 100);
        rig.takeCommands();
        rig.falcon.attractTo(101);
        FalconRig.settle();
        double[] f = FalconSimulator.outputForce();
        boolean pulls = f[0] < -0.1; // A lies to the left of the device
        rig.moveToPixel(200, 300);
        String touch = rig.takeCommands();
        return (pulls ? "pulled" : "no pull " + f[0] + "," + f[1]) + ", " + touch;
    }

    private static void printForces(String name) {
        print(name + ".nonFinite", String.valueOf(FalconSimulator.nonFiniteForceCount()));
        double largest = FalconSimulator.largestForce();
        print(name + ".withinMax", largest <= FalconSimulator.MAX_FORCE * (1 + 1e-12) ? "true" : "false: " + largest + " N");
    }
}
