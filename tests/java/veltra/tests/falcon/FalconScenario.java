package veltra.tests.falcon;

import static veltra.tests.falcon.FalconRig.deviceX;
import static veltra.tests.falcon.FalconRig.deviceY;
import static veltra.tests.falcon.FalconRig.edge;
import static veltra.tests.falcon.FalconRig.node;
import static veltra.tests.falcon.FalconRig.print;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import veltra.demo.Screenshot;
import veltra.haptics.Edge;
import veltra.haptics.Node;
import veltra.sim.FalconSimulator;

/**
 * One run of Tarnwell on the simulated Falcon, in the mode named by the first argument.
 * Prints "key=value" lines that FalconSuite compares; it decides nothing itself.
 *
 * <p>The diagram (window 800 x 600, pixels): nodes A 101 (200, 300), D 104 (230, 300),
 * B 102 (600, 300), C 103 (400, 500); edge 201 from A through the bend (400, 200) to B
 * (segments bend-A, bend-B), edge 202 from B to C.
 */
public final class FalconScenario {
    static final Node A = node(101, 200, 300);
    static final Node D = node(104, 230, 300);
    static final Node B = node(102, 600, 300);
    static final Node C = node(103, 400, 500);
    static final Edge AB = edge(201, A, B, 400, 200);
    static final Edge BC = edge(202, B, C);
    static final List<Node> NODES = List.of(A, D, B, C);
    static final List<Edge> EDGES = List.of(AB, BC);

    public static void main(String[] args) throws Exception {
        FalconRig rig = new FalconRig();
        switch (args[0]) {
            case "absent" -> absent(rig);
            case "shutdownFirst" -> shutdownFirst(rig);
            case "touch" -> touch(rig);
            case "buttons" -> buttons(rig);
            case "pickup" -> pickup(rig);
            case "attraction" -> attraction(rig);
            case "proxy" -> proxy(rig);
            case "emptyStart" -> emptyStart(rig);
            case "picture" -> picture(rig, args[1], args[2]);
            default -> throw new IllegalArgumentException(args[0]);
        }
    }

    private static void absent(FalconRig rig) throws InterruptedException {
        print("ready", String.valueOf(rig.start()));
        synchronized (rig.falcon) {
            print("initFailed", String.valueOf(rig.falcon.initFailed));
        }
        print("result", String.valueOf(rig.falcon.awaitEnd()));
        print("window", String.valueOf(FalconSimulator.windowExists("Tarnwell Window")));
        print("running", String.valueOf(FalconSimulator.isRunning()));
    }

    private static void shutdownFirst(FalconRig rig) throws InterruptedException {
        rig.falcon.currentNodes = new ArrayList<>(NODES);
        rig.falcon.collectionsChanged = true;
        rig.falcon.shutdown = true;
        rig.start();
        print("result", String.valueOf(rig.falcon.awaitEnd()));
        print("frames", String.valueOf(FalconSimulator.frameCount()));
        print("transfers", String.valueOf(FalconSimulator.transferCount()));
        print("running", String.valueOf(FalconSimulator.isRunning()));
        synchronized (rig.falcon) {
            print("collectionsChanged", String.valueOf(rig.falcon.collectionsChanged));
        }
    }

    /** Start-up rebuild, frames without change, touching and leaving, rebuilds that keep or lose a touch, forces. */
    private static void touch(FalconRig rig) throws InterruptedException {
        FalconSimulator.moveTo(deviceX(100), deviceY(550), 0);
        rig.setDiagram(NODES, EDGES); // collectionsChanged and the first reshape meet in the first frame
        print("ready", String.valueOf(rig.start()));
        FalconRig.settle();
        print("window", String.valueOf(FalconSimulator.windowExists("Tarnwell Window")));
        print("startup.transfers", String.valueOf(FalconSimulator.transferCount()));
        print("startup.collectionsChanged", String.valueOf(rig.collectionsChanged()));
        print("startup.effects", FalconRig.effects());

        long transfers = FalconSimulator.transferCount();
        long adds = FalconSimulator.addEffectCount();
        FalconRig.frames(20);
        print("idle.transfers", String.valueOf(FalconSimulator.transferCount() - transfers));
        print("idle.adds", String.valueOf(FalconSimulator.addEffectCount() - adds));
        print("idle.commands", rig.takeCommands());

        rig.moveToPixel(200, 300);
        print("touch.node", rig.takeCommands());
        rig.moveToPixel(205, 300);
        print("touch.stay", rig.takeCommands());
        rig.moveToPixel(230, 300);
        print("touch.nodeToNode", rig.takeCommands());
        rig.moveToPixel(260, 270); // on segment bend-A, 42 px from D
        print("touch.nodeToEdge", rig.takeCommands());
        rig.moveToPixel(330, 235);
        rig.moveToPixel(470, 235); // past the bend, on segment bend-B
        print("touch.slide", rig.takeCommands());
        rig.moveToPixel(500, 400); // the middle of edge 202
        print("touch.edgeToEdge", rig.takeCommands());
        rig.moveToPixel(100, 550);
        print("touch.leave", rig.takeCommands());

        // The reach is 20 px; right of B no edge is nearer than B itself.
        rig.moveToPixel(619, 300);
        print("reach.inside", rig.takeCommands());
        rig.moveToPixel(622, 300);
        print("reach.outside", rig.takeCommands());

        rig.moveToPixel(600, 300);
        rig.takeCommands();
        transfers = FalconSimulator.transferCount();
        rig.setDiagram(NODES, EDGES);
        FalconRig.settle();
        print("rebuild.kept", rig.takeCommands());
        print("rebuild.kept.transfers", String.valueOf(FalconSimulator.transferCount() - transfers));
        rig.setDiagram(List.of(A, D, C), EDGES); // B goes; both edges still end where it was
        FalconRig.settle();
        print("rebuild.lost", rig.takeCommands());

        rig.setDiagram(NODES, EDGES);
        rig.moveToPixel(260, 270);
        rig.takeCommands();
        rig.setDiagram(NODES, List.of());
        FalconRig.settle();
        print("noEdges.commands", rig.takeCommands());
        print("noEdges.effects", FalconRig.effects());
        rig.setDiagram(List.of(), List.of());
        FalconRig.settle();
        print("empty.effects", FalconRig.effects());

        rig.setDiagram(NODES, EDGES);
        rig.moveToPixel(300, 330);
        print("force.soft", Forces.check(100, 0, null));
        rig.finish();
    }

    /** A run that starts with an empty diagram: the first diagram's forces come at once. */
    private static void emptyStart(FalconRig rig) throws InterruptedException {
        FalconSimulator.moveTo(deviceX(300), deviceY(330), 0);
        print("ready", String.valueOf(rig.start()));
        FalconRig.settle();
        rig.setDiagram(NODES, EDGES);
        FalconRig.settle();
        print("first.effects", FalconRig.effects());
        print("force.first", Forces.check(100, 0, null));
        rig.finish();
    }

    /** Edge mode, one command per press, bit precedence, information requests. */
    private static void buttons(FalconRig rig) throws InterruptedException {
        // The diagram without collectionsChanged: the first reshape alone rebuilds.
        rig.falcon.currentNodes = new ArrayList<>(NODES);
        rig.falcon.currentEdges = new ArrayList<>(EDGES);
        FalconSimulator.moveTo(deviceX(100), deviceY(550), 0);
        print("ready", String.valueOf(rig.start()));
        FalconRig.settle();
        print("reshape.transfers", String.valueOf(FalconSimulator.transferCount()));
        print("reshape.effects", FalconRig.effects());

        long transfers = FalconSimulator.transferCount();
        rig.press(4);
        print("firm.commands", rig.takeCommands());
        print("firm.effects", FalconRig.effects());
        print("firm.transfers", String.valueOf(FalconSimulator.transferCount() - transfers));
        rig.moveToPixel(300, 330);
        print("force.firm", Forces.check(2000, 0, null));
        rig.release(4);
        rig.press(4);
        print("soft.commands", rig.takeCommands());
        print("soft.effects", FalconRig.effects());
        rig.release(4);

        rig.moveToPixel(200, 300);
        rig.takeCommands();
        rig.press(1);
        FalconRig.frames(10);
        print("hold.commands", rig.takeCommands());
        rig.release(1);
        rig.press(1);
        print("again.commands", rig.takeCommands());
        rig.release(1);

        rig.press(1 | 4); // bit 4 goes first; the press is one press
        rig.press(2);
        print("together.commands", rig.takeCommands());
        rig.release(1 | 2 | 4);
        rig.press(4);
        rig.release(4);
        print("together.restore", rig.takeCommands());

        rig.press(2 | 8);
        print("info.both", rig.takeCommands());
        rig.release(2); // 8 is still down: the same press
        print("info.keep8", rig.takeCommands());
        rig.release(8);
        rig.press(2 | 8);
        print("info.bothAgain", rig.takeCommands());
        rig.release(8); // now 2 is still down
        print("info.keep2", rig.takeCommands());
        rig.release(2);
        rig.press(2);
        rig.press(2 | 8); // 8 joins a press of 2
        print("info.joined", rig.takeCommands());
        rig.release(2);
        print("info.joinedKeep8", rig.takeCommands());
        rig.release(8);
        rig.press(8);
        print("info.again", rig.takeCommands());
        rig.release(8);
        rig.moveToPixel(260, 270);
        rig.takeCommands();
        rig.press(2);
        print("info.edge", rig.takeCommands());
        rig.release(2);

        rig.moveToPixel(100, 550);
        rig.takeCommands();
        rig.press(1);
        rig.press(2);
        print("nothing.commands", rig.takeCommands());
        rig.release(1 | 2);
        rig.finish();
    }

    /** Choosing, picking up, dragging and dropping a node and an edge. */
    private static void pickup(FalconRig rig) throws InterruptedException {
        FalconSimulator.moveTo(deviceX(100), deviceY(550), 0);
        rig.setDiagram(NODES, EDGES);
        print("ready", String.valueOf(rig.start()));
        rig.moveToPixel(200, 300);
        rig.takeCommands();
        rig.press(1);
        rig.release(1);
        print("node.choose", rig.takeCommands());
        long transfers = FalconSimulator.transferCount();
        rig.falcon.requestPickUp();
        FalconRig.settle();
        synchronized (rig.falcon) {
            print("node.pickUpFlag", String.valueOf(rig.falcon.pickUp));
        }
        print("node.effects", FalconRig.effects());
        print("node.transfers", String.valueOf(FalconSimulator.transferCount() - transfers));
        rig.moveToPixel(290, 300);
        print("drag.first", rig.takeCommands());
        rig.moveToPixel(340, 300);
        print("drag.small", rig.takeCommands());
        rig.moveToPixel(380, 300);
        print("drag.second", rig.takeCommands());
        rig.press(1);
        rig.release(1);
        print("node.drop", rig.takeCommands());
        print("node.afterDrop", FalconRig.effects());
        rig.setDiagram(NODES, EDGES);
        FalconRig.settle();
        print("node.afterRebuild", FalconRig.effects());

        rig.moveToPixel(260, 270);
        rig.takeCommands();
        rig.press(1);
        rig.release(1);
        print("edge.choose", rig.takeCommands());
        rig.falcon.requestPickUp();
        FalconRig.settle();
        print("edge.effects", FalconRig.effects());
        rig.moveToPixel(360, 330);
        print("edge.drag", rig.takeCommands());
        rig.press(1);
        rig.release(1);
        print("edge.drop", rig.takeCommands());

        // A pick-up with nothing chosen: the drop takes the edge form, and the start is
        // the previous edge's start, in window pixels as in that edge's drop.
        rig.falcon.requestPickUp();
        FalconRig.settle();
        rig.moveToPixel(100, 550);
        rig.takeCommands();
        rig.press(1);
        rig.release(1);
        print("unchosen.drop", rig.takeCommands());
        rig.finish();
    }

    /** The renderer's proxy: none before the device starts, then trailing the hand by 5 % a loop. */
    private static void proxy(FalconRig rig) throws InterruptedException {
        FalconSimulator.moveTo(deviceX(100), deviceY(550), 0);
        print("before", String.valueOf(FalconSimulator.proxyPosition() == null));
        rig.setDiagram(NODES, EDGES);
        print("ready", String.valueOf(rig.start()));
        print("start.reached", String.valueOf(FalconRig.awaitProxyWithin(1e-4, 10_000)));
        // 10 mm to the right, nothing on the way: within 0.1 mm only after about 90 loops (0.95^90 < 0.01).
        long loops = FalconSimulator.tickCount();
        FalconSimulator.moveTo(deviceX(100) + 0.01, deviceY(550), 0);
        print("jump.reached", String.valueOf(FalconRig.awaitProxyWithin(1e-4, 10_000)));
        print("jump.trailed", String.valueOf(FalconSimulator.tickCount() - loops >= 85));
        print("jump.commands", rig.takeCommands());
        rig.finish();
        print("after", String.valueOf(FalconSimulator.proxyPosition() == null));
    }

    /**
     * The window with the hand resting on A and B gone from the diagram, saved as
     * {@code name.png} in the folder named by veltra.artifacts: either B removed while the
     * run went on ("changed") or a run that starts without it ("fresh").
     */
    private static void picture(FalconRig rig, String how, String name) throws Exception {
        FalconSimulator.moveTo(deviceX(A.x), deviceY(A.y), 0);
        List<Node> withoutB = List.of(A, D, C);
        rig.setDiagram(how.equals("changed") ? NODES : withoutB, EDGES);
        print("ready", String.valueOf(rig.start()));
        FalconRig.settle();
        if (how.equals("changed")) {
            FalconRig.frames(3);
            rig.setDiagram(withoutB, EDGES);
            FalconRig.settle();
        }
        // Both runs draw the proxy where the hand rests, to the last pixel.
        print("proxy.reached", String.valueOf(FalconRig.awaitProxyWithin(1e-9, 10_000)));
        FalconRig.frames(3);
        Path dir = Path.of(System.getProperty("veltra.artifacts", "."), "falcon");
        Files.createDirectories(dir);
        print("picture", new Screenshot("Tarnwell Window", FalconRig.WIDTH, FalconRig.HEIGHT, dir)
                .take(name).toAbsolutePath().toString());
        rig.finish();
    }

    /** Attraction to a node and an edge, with a pick-up waiting for it, and to an unknown id. */
    private static void attraction(FalconRig rig) throws InterruptedException {
        FalconSimulator.moveTo(deviceX(100), deviceY(550), 0);
        rig.setDiagram(NODES, EDGES);
        print("ready", String.valueOf(rig.start()));
        FalconRig.settle();

        long transfers = FalconSimulator.transferCount();
        rig.falcon.attractTo(101);
        FalconRig.settle();
        synchronized (rig.falcon) {
            print("node.attractToField", String.valueOf(rig.falcon.attractTo));
        }
        print("node.effects", FalconRig.effects());
        print("node.transfers", String.valueOf(FalconSimulator.transferCount() - transfers));
        print("force.attract", Forces.check(1, 200, A));

        rig.falcon.requestPickUp();
        FalconRig.settle();
        print("waiting.effects", FalconRig.effects());
        rig.press(1);
        print("waiting.click", rig.takeCommands());
        rig.release(1);
        rig.moveToPixel(205, 302); // within reach of A: the attraction ends, the pick-up spring follows
        print("reached.commands", rig.takeCommands());
        FalconRig.settle();
        print("reached.effects", FalconRig.effects());

        // Holding with nothing chosen, at the workspace's top right corner.
        FalconSimulator.moveTo(0.05, 0.05, 0);
        FalconRig.settle();
        rig.takeCommands();
        rig.press(1);
        rig.release(1);
        print("corner.drop", rig.takeCommands());

        rig.moveToPixel(100, 550);
        rig.takeCommands();
        rig.falcon.attractTo(201);
        FalconRig.settle();
        print("edge.effects", FalconRig.effects());
        print("force.edge", Forces.check(1, 200, null));
        rig.moveToPixel(300, 250);
        print("edge.reached", rig.takeCommands());
        FalconRig.settle();
        print("edge.after", FalconRig.effects());

        // The proxy already on the target: the attraction waits for a new touch.
        rig.falcon.attractTo(201);
        FalconRig.settle();
        FalconRig.frames(5);
        print("touching.effects", FalconRig.effects());
        rig.moveToPixel(100, 550);
        rig.moveToPixel(300, 250);
        print("touching.commands", rig.takeCommands());
        FalconRig.settle();
        print("touching.after", FalconRig.effects());

        transfers = FalconSimulator.transferCount();
        rig.falcon.attractTo(999);
        FalconRig.settle();
        FalconRig.settle();
        print("unknown.transfers", String.valueOf(FalconSimulator.transferCount() - transfers));
        print("unknown.effects", FalconRig.effects());
        rig.finish();
    }
}
