package veltra.tests.clicks;

import java.util.ArrayList;
import java.util.List;
import java.util.function.BooleanSupplier;
import java.util.function.Predicate;
import veltra.demo.EditorHandler;
import veltra.haptics.CommandHandler;
import veltra.haptics.Edge;
import veltra.haptics.HapticCommand;
import veltra.haptics.HapticListenerThread;
import veltra.haptics.Node;
import veltra.haptics.Pellmoor;
import veltra.sim.OmniSimulator;
import veltra.testkit.SteadyEffects;
import veltra.tests.omni.HapticProbe;

/**
 * One run of Pellmoor in a 640 x 480 window, driven through the simulated Omni, with the
 * demo's editor handler answering the commands (so a selection may start a pick-up and a
 * drop moves the element). Positions are Java window pixels (y from the top).
 *
 * <p>The diagram: nodes A (100, 80), B (300, 80), C (100, 280); edge AB from A to B and
 * edge AC from A to C. While nothing is carried, edges hold the proxy from 20 mm of
 * workspace (about 140 pixels here) away, so the free places used by the cases lie far
 * below and to the right of the diagram, away from the window centre where the device
 * starts.
 */
final class ClickSession {
    static final int WIDTH = 640, HEIGHT = 480;
    /** Java pixels per world unit: one world unit is half the window height. */
    static final double PIXELS_PER_UNIT = HEIGHT / 2.0;
    /** Far from every element and from the view axis, where the carried-element marker shows. */
    static final double[] FREE = {600, 440};
    /** A second free place 60 pixels (about 9 mm, beyond the 5 mm motion tolerance) to the left of FREE. */
    static final double[] FREE_LEFT = {540, 440};
    /** The middle of edge AB, 100 pixels from both of its nodes. */
    static final double[] ON_AB = {200, 80};
    /** Generous: the machine may be busy with other builds and tests. */
    static final long WAIT_MS = 15_000;

    final Pellmoor omni;
    final EditorHandler editor;
    final HapticListenerThread listener;
    /** Runs on the listener thread before the editor sees a command; null for none. */
    volatile CommandHandler before;
    Node a, b, c;
    Edge ab, ac;
    /** The session of this JVM, ended on a failure before the JVM exits. */
    private static volatile ClickSession current;

    private ClickSession(Pellmoor omni, boolean carryOnSelect) {
        this.omni = omni;
        this.editor = new EditorHandler(omni, carryOnSelect);
        this.listener = new HapticListenerThread(command -> {
            CommandHandler hook = before;
            if (hook != null) hook.handle(command);
            editor.handle(command);
        });
    }

    /** Starts the library on {@code omni} (a Pellmoor or a subclass) with the diagram in place. */
    static ClickSession start(Pellmoor omni, boolean carryOnSelect) throws InterruptedException {
        ClickSession s = new ClickSession(omni, carryOnSelect);
        s.listener.startListening();
        omni.setListener(s.listener);
        if (!omni.start(WIDTH, HEIGHT)) throw new AssertionError("the simulated device did not start");
        s.a = s.node(1, "A", 100, 80);
        s.b = s.node(2, "B", 300, 80);
        s.c = s.node(3, "C", 100, 280);
        s.ab = s.edge(10, "AB", s.a, s.b);
        s.ac = s.edge(11, "AC", s.a, s.c);
        synchronized (omni) {
            omni.currentNodes.addAll(List.of(s.a, s.b, s.c));
            omni.currentEdges.addAll(List.of(s.ab, s.ac));
        }
        s.frames(3);
        current = s;
        return s;
    }

    private Node node(int diagramId, String name, double x, double y) throws InterruptedException {
        Node n = new Node(diagramId, name, x, y);
        n.hapticId = omni.newHapticId();
        return n;
    }

    private Edge edge(int diagramId, String name, Node from, Node to) throws InterruptedException {
        Edge e = Edge.between(diagramId, name, from, to);
        e.hapticId = omni.newHapticId();
        return e;
    }

    void stop() throws InterruptedException {
        omni.shutdown();
        listener.stopListening();
    }

    // ---- Device ----

    void frames(int n) {
        if (!OmniSimulator.waitFrames(n, (int) WAIT_MS)) throw new AssertionError("no " + n + " frames within " + WAIT_MS + " ms");
    }

    /**
     * Waits until the servo loop has run n more steps. Effects reach it at the end of a
     * frame, and on a busy machine frames may outrun it: the output force follows the
     * latest frame only after a step of its own.
     */
    static void servoSteps(int n) {
        long target = OmniSimulator.getServoTicks() + n;
        await(() -> OmniSimulator.getServoTicks() >= target, n + " servo steps");
    }

    /** Polls until done holds, for at most WAIT_MS. */
    private static void await(BooleanSupplier done, String what) {
        long deadline = System.nanoTime() + WAIT_MS * 1_000_000;
        while (!done.getAsBoolean()) {
            if (System.nanoTime() > deadline) throw new AssertionError("no " + what + " within " + WAIT_MS + " ms");
            try {
                Thread.sleep(1);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                throw new AssertionError("interrupted while waiting for " + what);
            }
        }
    }

    /** Puts the stylus on the diagram point that Java places at (x, y) and lets frames resolve it. */
    void moveTo(double x, double y) {
        if (!OmniSimulator.moveDeviceToDiagramPixel(x, y)) throw new AssertionError("cannot move the device to " + x + ", " + y);
        frames(3);
    }

    void moveTo(double[] p) {
        moveTo(p[0], p[1]);
    }

    void moveTo(Node n) {
        moveTo(n.x, n.y);
    }

    /**
     * One press of button 1, and the wait until the library has resolved it (a single click,
     * 200 ms after the frame that took the press, or at once while an element is carried).
     */
    void click() {
        resolved(() -> OmniSimulator.click(1));
    }

    /** Two presses of button 1 handled in the same frame, and the wait until they are resolved: a double click. */
    void doubleClick() {
        resolved(() -> OmniSimulator.doubleClick(1));
    }

    /**
     * The double-click window opens when a frame takes the first press, which on a busy
     * machine may be long after the press. Waiting for the library to resolve each click
     * keeps the next one from falling into the window of the last.
     */
    private static void resolved(Runnable presses) {
        long before = resolvedClicks();
        presses.run();
        await(() -> resolvedClicks() > before, "click resolved by the library");
    }

    private static long resolvedClicks() {
        long[] clicks = HapticProbe.clicks();
        return clicks[1] + clicks[2];
    }

    /** Lets time and a few frames pass after a click, for whatever its commands set going. */
    void settle() throws InterruptedException {
        Thread.sleep(350);
        frames(3);
    }

    /** The device's world position as the Java pixel position of a node placed there. */
    static double[] javaPixels(double[] world) {
        return new double[] {world[0] * PIXELS_PER_UNIT, -world[1] * PIXELS_PER_UNIT};
    }

    /** A Java pixel position as the world point the library puts a node at. */
    static double[] world(double x, double y) {
        return new double[] {x / PIXELS_PER_UNIT, -y / PIXELS_PER_UNIT, 0};
    }

    /** World to workspace through the matrix of the last frame (column-major). */
    static double[] workspace(double[] world) {
        double[] m = OmniSimulator.getWorldToWorkspace();
        double[] out = new double[3];
        for (int r = 0; r < 3; r++)
            out[r] = m[r] * world[0] + m[4 + r] * world[1] + m[8 + r] * world[2] + m[12 + r];
        return out;
    }

    // ---- Commands ----

    /** A mark in the command log to look from. */
    int mark() {
        return editor.mark();
    }

    List<HapticCommand> since(int mark) {
        List<HapticCommand> all = editor.log();
        return new ArrayList<>(all.subList(Math.min(mark, all.size()), all.size()));
    }

    /** Waits for a command with this code (and element id, unless null) at or after the mark. */
    HapticCommand expect(int mark, char cmd, Integer id) throws InterruptedException {
        Predicate<HapticCommand> match = c -> c.cmd() == cmd && (id == null || c.diagramElementID() == id);
        HapticCommand found = editor.await(mark, match, WAIT_MS);
        if (found == null)
            throw new AssertionError("no '" + cmd + "'" + (id == null ? "" : " " + id) + " within " + WAIT_MS + " ms; got " + since(mark));
        return found;
    }

    static long count(List<HapticCommand> commands, char cmd, Integer id) {
        return commands.stream().filter(c -> c.cmd() == cmd && (id == null || c.diagramElementID() == id)).count();
    }

    /** The codes and ids since the mark, as "s1 t1 c1". */
    String codes(int mark) {
        StringBuilder out = new StringBuilder();
        for (HapticCommand c : since(mark)) {
            if (out.length() > 0) out.append(' ');
            out.append(c.cmd()).append(c.diagramElementID());
        }
        return out.toString();
    }

    // ---- Effects ----

    /** The running effect of the type once Pellmoor's fades are over, or null. */
    static OmniSimulator.Effect effect(String type) {
        SteadyEffects.await();
        return OmniSimulator.getEffectOfType(type);
    }

    // ---- Running a scenario ----

    /** Ends the library's run, if it still answers, so that the JVM does not exit under its feet. */
    private static void endAfterFailure() {
        ClickSession s = current;
        if (s == null) return;
        Thread stopper = new Thread(() -> {
            try {
                s.stop();
            } catch (InterruptedException ignored) {
                // exiting anyway
            }
        });
        stopper.setDaemon(true);
        stopper.start();
        try {
            stopper.join(5_000);
        } catch (InterruptedException ignored) {
            // exiting anyway
        }
    }

    /** Whether frames still run, and where every thread is: what a failure needs to be understood. */
    private static void describeThreads() {
        long before = OmniSimulator.getFrameCount();
        try {
            Thread.sleep(500);
        } catch (InterruptedException ignored) {
            // describing anyway
        }
        System.out.println("frames: " + before + ", 500 ms later " + OmniSimulator.getFrameCount());
        Thread.getAllStackTraces().forEach((thread, stack) -> {
            if (thread.getThreadGroup() != null && "system".equals(thread.getThreadGroup().getName())) return;
            System.out.println("thread " + thread.getName() + " " + thread.getState());
            for (StackTraceElement e : stack) System.out.println("\tat " + e);
        });
    }

    interface Body {
        void run(String[] args) throws Exception;
    }

    /**
     * Runs the body in this JVM and ends it: "scenario=passed" and exit 0, or the failure on
     * standard output and exit 3. The body ends the library's run itself.
     */
    static void main(String[] args, Body body) {
        try {
            body.run(args);
            System.out.println("scenario=passed");
            System.out.flush();
            System.exit(0);
        } catch (Throwable t) {
            System.out.println("scenario=failed");
            t.printStackTrace(System.out);
            describeThreads();
            System.out.flush();
            endAfterFailure();
            System.exit(3);
        }
    }
}
