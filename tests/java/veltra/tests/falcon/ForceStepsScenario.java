package veltra.tests.falcon;

import static veltra.tests.falcon.FalconRig.deviceX;
import static veltra.tests.falcon.FalconRig.deviceY;
import static veltra.tests.falcon.FalconRig.edge;
import static veltra.tests.falcon.FalconRig.node;
import static veltra.tests.falcon.FalconRig.print;

import java.util.List;
import veltra.haptics.Edge;
import veltra.haptics.Node;
import veltra.sim.FalconSimulator;
import veltra.sim.FalconSimulator.ForceSample;

/**
 * One run of Tarnwell in which each change of the force scene happens with the hand held
 * still, recording the device's force at every haptics loop. For each event it prints
 * (newtons, milliseconds):
 *
 * <pre>
 *   EVENT.step     the largest change of force between two consecutive loops
 *   EVENT.paced    the same, each change divided by its loop's period in milliseconds
 *                  when that is longer than 1 ms (a loop the machine held up)
 *   EVENT.settle   from the last loop with the force from before to the first loop
 *                  that stays within 0.01 N of the force the event ends at
 *   EVENT.from, EVENT.to   the force before and after, EVENT.loops the loops measured
 *   EVENT.commands what the library sent for it
 * </pre>
 *
 * Only loops with the hand where the event leaves it are measured: the change from a move
 * of the hand is the user's own. EVENTS lists the events in the order they run.
 *
 * <p>The diagram (window 800 x 600, pixels; 8 pixels are 1 mm): nodes A 101 (200, 300),
 * B 102 (600, 300), D 104 (200, 350), E 105 (600, 350), F 106 (760, 560); edge 201 A-B,
 * edge 202 D-E. The hand rests at (400, 316): 2 mm below edge 201, 4.25 mm above 202.
 */
public final class ForceStepsScenario {
    /** Every event, in the order of the run. */
    public static final List<String> EVENTS = List.of("start", "unchanged", "soft-to-firm", "edge-removed",
            "edge-added", "firm-to-soft", "two-changes", "attraction-start", "attraction-end", "pickup", "drop");

    private static final Node A = node(101, 200, 300);
    private static final Node B = node(102, 600, 300);
    private static final Node D = node(104, 200, 350);
    private static final Node E = node(105, 600, 350);
    private static final Node F = node(106, 760, 560);
    private static final Edge AB = edge(201, A, B);
    private static final Edge DE = edge(202, D, E);
    private static final List<Node> NODES = List.of(A, B, D, E, F);

    /** Loop time each event is given, seconds: the switch and a rebuild held back behind one. */
    private static final double MEASURED_SPAN = 0.4;

    public static void main(String[] args) throws Exception {
        FalconRig rig = new FalconRig();
        FalconSimulator.moveTo(deviceX(400), deviceY(316), 0);
        rig.setDiagram(NODES, List.of(AB, DE));
        measure(rig, "start", () -> print("ready", String.valueOf(rig.start())));
        measure(rig, "unchanged", () -> rig.setDiagram(NODES, List.of(AB, DE)));
        measure(rig, "soft-to-firm", () -> rig.press(4));
        rig.release(4);
        measure(rig, "edge-removed", () -> rig.setDiagram(NODES, List.of(DE)));
        measure(rig, "edge-added", () -> rig.setDiagram(NODES, List.of(AB, DE)));
        measure(rig, "firm-to-soft", () -> rig.press(4));
        rig.release(4);
        // The edges made firm, and the edge beside the hand removed while the device still
        // blends to firm edges; then both back as they were.
        measure(rig, "two-changes", () -> {
            FalconSimulator.press(4);
            // The second change once the library has taken the press (its 'g') and a few
            // frames have handed over the firm edges: on a busy machine the loop may report
            // the button late, so a count of frames alone does not tell.
            if (!rig.awaitCommand('g', 10_000) || !FalconSimulator.awaitFrames(3, 10_000)
                    || !FalconSimulator.awaitTransfersTaken(10_000))
                throw new AssertionError("the edge-mode press was not taken");
            rig.setDiagram(NODES, List.of(DE));
        });
        rig.release(4);
        rig.press(4);
        rig.release(4);
        rig.setDiagram(NODES, List.of(AB, DE));
        FalconRig.settle();
        rig.takeCommands();

        // F is 54 mm from the hand; the hand then arrives 1 mm from it.
        measure(rig, "attraction-start", () -> rig.falcon.attractTo(106));
        measure(rig, "attraction-end", () -> rig.moveToPixel(768, 560));

        // Firm edges for the carry: the pick-up loosens them. The hand 1 mm below A.
        rig.moveToPixel(200, 308);
        rig.press(4);
        rig.release(4);
        rig.press(1);
        rig.release(1);
        rig.takeCommands();
        measure(rig, "pickup", () -> rig.falcon.requestPickUp());
        // Carried 50 mm to the right; the editor moves A where it is dropped.
        rig.moveToPixel(600, 308);
        rig.reaction = c -> {
            if (c.cmd() != 'm') return;
            Node moved = node(101, c.x(), c.y());
            rig.setDiagram(List.of(moved, B, D, E, F), List.of(edge(201, moved, B), DE));
        };
        rig.takeCommands();
        measure(rig, "drop", () -> rig.press(1));
        rig.release(1);
        rig.finish();
    }

    /** What makes an event happen. */
    private interface Trigger {
        void run() throws InterruptedException;
    }

    private static void measure(FalconRig rig, String event, Trigger trigger) throws InterruptedException {
        FalconSimulator.clearForceTrace();
        trigger.run();
        FalconRig.settle();
        long deadline = System.nanoTime() + 20_000_000_000L;
        List<ForceSample> trace = FalconSimulator.forceTrace();
        while (trace.size() < 2 || trace.get(trace.size() - 1).time() - trace.get(0).time() < MEASURED_SPAN) {
            if (System.nanoTime() > deadline || !FalconSimulator.awaitTicks(32, 10_000))
                throw new AssertionError("the haptics loop stopped");
            trace = FalconSimulator.forceTrace();
        }
        print(event + ".commands", rig.takeCommands());
        ForceSteps steps = ForceSteps.of(trace);
        print(event + ".step", String.format("%.6f", steps.largestStep()));
        print(event + ".paced", String.format("%.6f", steps.largestPacedStep()));
        print(event + ".settle", String.format("%.1f", steps.settleMillis()));
        print(event + ".from", String.format("%.4f", steps.from()));
        print(event + ".to", String.format("%.4f", steps.to()));
        print(event + ".loops", String.valueOf(steps.loops()));
    }
}
