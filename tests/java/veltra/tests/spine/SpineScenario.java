package veltra.tests.spine;

import java.util.ArrayList;
import java.util.List;
import veltra.haptics.Edge;
import veltra.haptics.HapticCommand;
import veltra.haptics.HapticListenerThread;
import veltra.haptics.Node;
import veltra.haptics.Pellmoor;
import veltra.sim.OmniSimulator;

/**
 * One run of Pellmoor in this JVM, in the mode named by the first argument. Prints
 * "key=value" lines the suite reads; a failed expectation exits with 3.
 */
public final class SpineScenario {
    private static final List<HapticCommand> commands = new ArrayList<>();
    private static HapticListenerThread listener;
    // Frames the library ran while the handler held the last command.
    private static long framesDuringHandler = -1;

    public static void main(String[] args) throws Exception {
        String mode = args[0];
        listener = new HapticListenerThread(c -> {
            long before = OmniSimulator.getFrameCount();
            sleep(300);
            framesDuringHandler = OmniSimulator.getFrameCount() - before;
            synchronized (commands) {
                commands.add(c);
                commands.notifyAll();
            }
        });
        listener.startListening();
        Pellmoor omni = new Pellmoor();
        omni.setListener(listener);
        if (mode.equals("listThrows")) omni.currentNodes = new ThrowingList<>();
        boolean ready = omni.start(640, 480);
        System.out.println("ready=" + ready);
        System.out.println("hapticInitFailed=" + omni.hapticInitFailed);
        if (!ready) {
            System.out.println("result=" + omni.awaitEnd());
            return;
        }
        if (mode.equals("diagram") || mode.equals("frames")) addDiagram(omni);
        switch (mode) {
            case "startup", "diagram", "listThrows" -> { }
            case "ids" -> ids(omni);
            case "frames" -> frames(omni, Integer.parseInt(args[1]));
            case "shutdownWithFlags" -> shutdownWithFlags(omni);
            case "interrupt" -> interruptInWait(omni);
            case "listener" -> oneCommand();
            default -> throw new IllegalArgumentException(mode);
        }
        omni.shutdown();
        System.out.println("result=" + omni.result());
        listener.stopListening();
    }

    private static void addDiagram(Pellmoor omni) throws InterruptedException {
        Node a = new Node(1, "A", 100, 100);
        Node b = new Node(2, "B", 400, 300);
        Node c = new Node(3, "C", 500, 100);
        Edge ab = Edge.between(10, "A-B", a, b, 250, 120);
        Edge bc = Edge.between(11, "B-C", b, c);
        bc.stipplePattern = Edge.DOTTED;
        // Ids come from the library, so the diagram is added once it runs.
        for (Node n : new Node[] {a, b, c}) n.hapticId = omni.newHapticId();
        for (Edge e : new Edge[] {ab, bc}) e.hapticId = omni.newHapticId();
        synchronized (omni) {
            omni.currentNodes.add(a);
            omni.currentNodes.add(b);
            omni.currentNodes.add(c);
            omni.currentEdges.add(ab);
            omni.currentEdges.add(bc);
        }
    }

    // Fresh ids are distinct; releasing one, then asking for both in one frame.
    private static void ids(Pellmoor omni) throws InterruptedException {
        int first = omni.newHapticId();
        int second = omni.newHapticId();
        System.out.println("first=" + first);
        System.out.println("second=" + second);
        omni.dumpHapticId(first);
        synchronized (omni) {
            omni.currentHapticId = second;
            omni.newHapticId = true;
            omni.dumpHapticId = true;
            while (omni.newHapticId || omni.dumpHapticId) omni.wait();
            System.out.println("together=" + omni.currentHapticId);
        }
    }

    // Each new/dump pair takes at least one frame each; the ids are given back.
    private static void frames(Pellmoor omni, int n) throws InterruptedException {
        for (int i = 0; i < n / 2; i++) {
            int id = omni.newHapticId();
            omni.dumpHapticId(id);
        }
        System.out.println("frames=done");
    }

    private static void shutdownWithFlags(Pellmoor omni) throws InterruptedException {
        synchronized (omni) {
            omni.newHapticId = true;
            omni.dumpHapticId = true;
            omni.attractTo = true;
            omni.pickUp = true;
            omni.shutdown = true;
            // The library notifies once for the shutdown; it returns after we release the monitor.
            omni.wait();
        }
        int result = omni.awaitEnd();
        synchronized (omni) {
            System.out.println("flagsAfter=" + omni.newHapticId + "," + omni.dumpHapticId + "," + omni.attractTo + "," + omni.pickUp);
        }
        System.out.println("result=" + result);
        System.exit(0);
    }

    // Button 2 sends 'g' with the new edge mode; the listener's fields hold leftovers of
    // an earlier command that the library must overwrite, zeros included.
    private static void oneCommand() throws InterruptedException {
        synchronized (listener) {
            listener.diagramElementID = 77;
            listener.x = 1.5;
            listener.y = 2.5;
            listener.startX = 3.5;
            listener.startY = 4.5;
        }
        OmniSimulator.click(2);
        HapticCommand c = awaitCommand();
        System.out.println("command=" + c.cmd() + "," + c.diagramElementID() + "," + c.x() + "," + c.y() + ","
                + c.startX() + "," + c.startY());
        System.out.println("framesDuringHandler=" + framesDuringHandler);
    }

    // The haptics thread interrupted before it waits for the listener: its wait() raises,
    // and the run ends by itself.
    private static void interruptInWait(Pellmoor omni) throws InterruptedException {
        findThread("haptics").interrupt();
        OmniSimulator.click(2);
        System.out.println("command=" + awaitCommand().cmd());
        omni.awaitEnd();
    }

    private static HapticCommand awaitCommand() throws InterruptedException {
        synchronized (commands) {
            long deadline = System.currentTimeMillis() + 10_000;
            while (commands.isEmpty() && System.currentTimeMillis() < deadline) commands.wait(100);
            if (commands.isEmpty()) throw new AssertionError("no command from the library");
            return commands.remove(0);
        }
    }

    private static void sleep(long ms) {
        try {
            Thread.sleep(ms);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    private static Thread findThread(String name) {
        for (Thread t : Thread.getAllStackTraces().keySet()) {
            if (t.getName().equals(name)) return t;
        }
        throw new IllegalStateException("no thread " + name);
    }

    /** A node list whose size() raises, as a broken Java side might. */
    static final class ThrowingList<T> extends ArrayList<T> {
        @Override
        public int size() {
            throw new IllegalStateException("size is broken");
        }
    }
}
