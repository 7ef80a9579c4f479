package veltra.tests.spine;

import java.util.ArrayList;
import java.util.List;
import veltra.haptics.Edge;
import veltra.haptics.HapticCommand;
import veltra.haptics.HapticListenerThread;
import veltra.haptics.Node;
import veltra.haptics.Pellmoor;

/**
 * One run of Pellmoor in this JVM, in the mode named by the first argument. Prints
 * "key=value" lines the suite reads; a failed expectation exits with 3.
 */
public final class SpineScenario {
    private static final List<HapticCommand> commands = new ArrayList<>();

    public static void main(String[] args) throws Exception {
        String mode = args[0];
        HapticListenerThread listener = new HapticListenerThread(c -> {
            synchronized (commands) {
                commands.add(c);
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

    // Fresh ids are distinct; releasing one and asking for both in one frame.
    private static void ids(Pellmoor omni) throws InterruptedException {
        int first = omni.newHapticId();
        int second = omni.newHapticId();
        System.out.println("first=" + first);
        System.out.println("second=" + second);
        omni.dumpHapticId(first);
        synchronized (omni) {
            omni.currentHapticId = -1;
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

    // A haptics thread interrupted while it waits for the listener ends through the JNI check.
    private static void interruptInWait(Pellmoor omni) throws InterruptedException {
        // Give the library frames to run, then interrupt it: the next wait() it makes
        // (a command to the listener) raises. Without commands, Object.wait is not
        // reached; the suite drives a command through the simulated device.
        Thread haptics = findThread("haptics");
        haptics.interrupt();
        Thread.sleep(10_000);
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
