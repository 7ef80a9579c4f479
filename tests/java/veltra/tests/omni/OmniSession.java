package veltra.tests.omni;

import java.util.ArrayList;
import java.util.List;
import java.util.function.Consumer;
import veltra.haptics.Edge;
import veltra.haptics.HapticCommand;
import veltra.haptics.HapticListenerThread;
import veltra.haptics.Node;
import veltra.haptics.Pellmoor;
import veltra.sim.OmniSimulator;

/**
 * One run of Pellmoor on the simulated Omni in this JVM, for the scenarios: a listener that
 * records every command with the time it arrived, diagram helpers that take their haptic
 * ids from the library, and device moves that wait until the library has seen them.
 *
 * <p>Positions are Java window pixels, as the diagram has them. A move waits for a few
 * haptic frames: the frame after the move resolves the proxy, and the same display
 * callback dispatches the touch events, whose commands the listener takes before the
 * frame goes on.
 */
final class OmniSession {
    static final int WIDTH = 600;
    static final int HEIGHT = 600;
    private static final int SETTLE_FRAMES = 4;

    /** A command, when it arrived (System.nanoTime) and the simulator's frame count then. */
    record Received(HapticCommand command, long nanos, long frame) {
        @Override
        public String toString() {
            return command.cmd() + " " + command.diagramElementID();
        }
    }

    final Pellmoor omni;
    private final HapticListenerThread listener;
    private final List<Received> received = new ArrayList<>();
    /** What the Java side does on a command, besides recording it (runs on the listener thread). */
    private volatile Consumer<HapticCommand> reaction = c -> { };

    private OmniSession(Pellmoor omni) {
        this.omni = omni;
        listener = new HapticListenerThread(c -> {
            synchronized (received) {
                received.add(new Received(c, System.nanoTime(), OmniSimulator.getFrameCount()));
            }
            reaction.accept(c);
        });
    }

    static OmniSession start() throws InterruptedException {
        return start(new Pellmoor());
    }

    /** With a host of the scenario's own, e.g. one whose look-ups fail. */
    static OmniSession start(Pellmoor host) throws InterruptedException {
        OmniSession s = new OmniSession(host);
        s.listener.startListening();
        s.omni.setListener(s.listener);
        if (!s.omni.start(WIDTH, HEIGHT)) {
            System.out.println("error=the simulated device did not start");
            System.exit(3);
        }
        // Park the stylus in a corner, away from anything a scenario draws.
        s.frames(2);
        s.moveTo(10, 10);
        return s;
    }

    void onCommand(Consumer<HapticCommand> reaction) {
        this.reaction = reaction;
    }

    Node node(int diagramId, double x, double y) throws InterruptedException {
        Node n = new Node(diagramId, "N" + diagramId, x, y);
        n.hapticId = omni.newHapticId();
        synchronized (omni) {
            omni.currentNodes.add(n);
        }
        return n;
    }

    Edge edge(Edge e, int stipplePattern) throws InterruptedException {
        e.hapticId = omni.newHapticId();
        e.stipplePattern = stipplePattern;
        synchronized (omni) {
            omni.currentEdges.add(e);
        }
        return e;
    }

    void removeEdge(Edge e) {
        synchronized (omni) {
            omni.currentEdges.remove(e);
        }
    }

    /** Waits until n more haptic frames have ended. */
    void frames(int n) {
        if (!OmniSimulator.waitFrames(n, 20_000)) throw new IllegalStateException("no frames from the library");
    }

    /** Puts the stylus on the diagram point of a Java pixel position and lets the library react. */
    void moveTo(double x, double y) {
        if (!OmniSimulator.moveDeviceToDiagramPixel(x, y)) throw new IllegalStateException("no frame yet");
        frames(SETTLE_FRAMES);
    }

    /** The same, raised or lowered along the view axis by z world units. */
    void moveTo(double x, double y, double z) {
        moveTo(x, y);
        double[] p = OmniSimulator.getDevicePositionWorld();
        OmniSimulator.moveDeviceWorld(p[0], p[1], z);
        frames(SETTLE_FRAMES);
    }

    void click(int button) {
        OmniSimulator.click(button);
        frames(SETTLE_FRAMES);
    }

    /** A mark to read the commands that arrive after it. */
    int mark() {
        synchronized (received) {
            return received.size();
        }
    }

    List<Received> since(int mark) {
        synchronized (received) {
            return new ArrayList<>(received.subList(mark, received.size()));
        }
    }

    /** The commands after the mark, as "s 1,t 1". */
    String commandsSince(int mark) {
        List<String> parts = new ArrayList<>();
        for (Received r : since(mark)) parts.add(r.toString());
        return String.join(",", parts);
    }

    /** Waits (up to the timeout) until a command with this code arrives after the mark. */
    Received await(int mark, char code, long timeoutMillis) throws InterruptedException {
        long deadline = System.currentTimeMillis() + timeoutMillis;
        while (System.currentTimeMillis() < deadline) {
            for (Received r : since(mark)) {
                if (r.command().cmd() == code) return r;
            }
            Thread.sleep(1);
        }
        return null;
    }

    /** Ends the run; the suite reads "result=0" to know it ended cleanly. */
    void finish() throws InterruptedException {
        omni.shutdown();
        System.out.println("result=" + omni.result());
        listener.stopListening();
    }

    static void print(String key, Object value) {
        System.out.println(key + "=" + value);
    }
}
