package veltra.tests.falcon;

import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import veltra.haptics.Edge;
import veltra.haptics.Node;
import veltra.sim.FalconSimulator;

/**
 * The constraints' pull in a diagram whose edges cross it from side to side: the hand goes
 * to a few hundred places on and off the window, and at each the force the device gave must
 * be the one worked out here from the nearest segment and the nearest node (Forces), to
 * 1e-9 N. Between the rounds the diagram moves, and the scene is rebuilt. Prints
 * "ready", "effects" (after the first build), "forces" ("ok", or the mismatches and the
 * first of them), "positions" and "result".
 */
public final class NearestPointScenario {
    static final int ROUNDS = 3, POSITIONS_PER_ROUND = 100;

    public static void main(String[] args) throws Exception {
        FalconRig rig = new FalconRig();
        boolean ready = rig.start();
        FalconRig.print("ready", String.valueOf(ready));
        if (!ready) System.exit(2);

        Random random = new Random(31);
        List<Node> nodes = new ArrayList<>();
        for (int i = 0; i < 80; i++)
            nodes.add(FalconRig.node(i + 1, 20 + 760 * random.nextDouble(), 20 + 560 * random.nextDouble()));
        List<Edge> edges = new ArrayList<>();
        for (int k = 0; k < 120; k++) {
            Node a = nodes.get(random.nextInt(nodes.size())), b = nodes.get(random.nextInt(nodes.size()));
            edges.add(k % 3 == 0
                    ? FalconRig.edge(500 + k, a, b, (a.x + b.x) / 2 + 25, (a.y + b.y) / 2 - 25)
                    : FalconRig.edge(500 + k, a, b));
        }
        List<String> mismatches = new ArrayList<>();
        int positions = 0;
        for (int round = 0; round < ROUNDS; round++) {
            for (Node n : nodes) n.x += round == 0 ? 0 : 3;
            rig.setDiagram(nodes, edges);
            rig.moveToPixel(400, 300);
            if (round == 0) FalconRig.print("effects", FalconRig.effects());
            for (int i = 0; i < POSITIONS_PER_ROUND; i++, positions++) {
                FalconSimulator.moveTo(FalconRig.deviceX(-50 + 900 * random.nextDouble()),
                        FalconRig.deviceY(-50 + 700 * random.nextDouble()), 0);
                // A whole loop with the hand there.
                if (!FalconSimulator.awaitTicks(2, 10_000)) throw new AssertionError("the haptics loop stopped");
                String check = Forces.check(nodes, edges, 100, 0, null, 0);
                if (!check.equals("ok")) mismatches.add("round " + round + " position " + i + ": " + check);
            }
        }
        FalconRig.print("forces", mismatches.isEmpty() ? "ok" : mismatches.size() + " wrong, first " + mismatches.get(0));
        FalconRig.print("positions", String.valueOf(positions));
        rig.finish();
    }
}
