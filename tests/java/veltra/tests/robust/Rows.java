package veltra.tests.robust;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import veltra.haptics.HapticCommand;
import veltra.haptics.HapticListenerThread;
import veltra.haptics.Haptics;

/**
 * The rows of a scenario, run one after another in this JVM, each a complete run (or
 * more) of a library: every row after the first is also a later start in the same
 * process. Each row prints "row.NAME=ok" or "row.NAME=failed: why"; a row that leaves a
 * library it cannot shut down ends the JVM.
 */
final class Rows {
    interface Row {
        void run() throws Exception;
    }

    /** Every command of every run, in order; one listener serves all runs. */
    final List<HapticCommand> commands = new ArrayList<>();
    final HapticListenerThread listener = new HapticListenerThread(c -> {
        synchronized (commands) {
            commands.add(c);
            commands.notifyAll();
        }
    });
    private final List<Haptics> started = new ArrayList<>();

    Rows() throws InterruptedException {
        listener.startListening();
    }

    <H extends Haptics> H host(H haptics) {
        haptics.setListener(listener);
        started.add(haptics);
        return haptics;
    }

    void run(String name, Row row) {
        try {
            row.run();
            System.out.println("row." + name + "=ok");
        } catch (Throwable t) {
            System.out.println("row." + name + "=failed: " + t);
            t.printStackTrace(System.out);
        } finally {
            for (Haptics h : started) shutdownWithin(h, name);
            started.clear();
        }
    }

    /** Shuts the library down; a shutdown that does not return ends the JVM. */
    static void shutdownWithin(Haptics h, String row) {
        Thread t = new Thread(() -> {
            try {
                h.shutdown();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        });
        t.start();
        try {
            t.join(TimeUnit.SECONDS.toMillis(15));
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        if (t.isAlive()) {
            System.out.println("row." + row + "=failed: shutdown() did not return within 15 s");
            System.exit(1);
        }
    }

    /**
     * Moves the hand between two places until closed, the next move after each touch ('t')
     * or 200 ms without one, so that commands keep coming while a row acts on the run.
     */
    AutoCloseable handGoingBackAndForth(Runnable toFirst, Runnable toSecond) {
        AtomicBoolean stop = new AtomicBoolean();
        Thread hand = new Thread(() -> {
            try {
                for (int k = 0; !stop.get(); k++) {
                    int mark = mark();
                    (k % 2 == 0 ? toFirst : toSecond).run();
                    long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(200);
                    synchronized (commands) {
                        while (!stop.get() && !touchSince(mark) && System.nanoTime() < deadline) commands.wait(10);
                    }
                }
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }, "hand");
        hand.start();
        return () -> {
            stop.set(true);
            hand.join();
        };
    }

    private boolean touchSince(int mark) {
        for (HapticCommand c : commands.subList(mark, commands.size()))
            if (c.cmd() == 't') return true;
        return false;
    }

    /**
     * The editor interrupts the haptics thread (as an executor's shutdownNow does) once the
     * hand, going between two elements, has touched both: the run must end by itself, as
     * after a shutdown, with result 0 and the thread's interrupt status set again.
     */
    void interruptWhileTouching(Haptics h, HapticsThreadWatch watch, int firstId, Runnable toFirst, int secondId,
            Runnable toSecond) throws Exception {
        int mark = mark();
        try (AutoCloseable hand = handGoingBackAndForth(toFirst, toSecond)) {
            await(mark, 't', firstId);
            await(mark, 't', secondId);
            watch.interrupt();
            check(awaitEndWithin(h, 15) == 0, "the entry point's result after the interrupt");
        }
        check(watch.interruptedAtReturn(), "the haptics thread's interrupt status when the entry point returned");
    }

    /** Waits until the entry point has returned by itself, at most the given time; its result. */
    private static int awaitEndWithin(Haptics h, int seconds) throws InterruptedException {
        long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(seconds);
        synchronized (h) {
            while (h.isRunning()) {
                if (System.nanoTime() > deadline) throw new AssertionError("the run did not end within " + seconds + " s");
                h.wait(20);
            }
        }
        return h.result();
    }

    int mark() {
        synchronized (commands) {
            return commands.size();
        }
    }

    /** Waits for a command with this code and id after the mark. */
    void await(int mark, char code, int id) throws InterruptedException {
        long deadline = System.currentTimeMillis() + 10_000;
        synchronized (commands) {
            while (true) {
                for (HapticCommand c : commands.subList(mark, commands.size()))
                    if (c.cmd() == code && c.diagramElementID() == id) return;
                long left = deadline - System.currentTimeMillis();
                if (left <= 0) throw new AssertionError("no '" + code + " " + id + "' came; only " + since(mark));
                commands.wait(left);
            }
        }
    }

    String since(int mark) {
        synchronized (commands) {
            List<String> out = new ArrayList<>();
            for (HapticCommand c : commands.subList(mark, commands.size())) out.add(c.cmd() + " " + c.diagramElementID());
            return String.join(", ", out);
        }
    }

    static void check(boolean ok, String what) {
        if (!ok) throw new AssertionError(what);
    }

    /** The window lies on the 1280 x 1024 screen and is at least the smallest size. */
    static void checkOnScreen(String title, int expectedWidth, int expectedHeight) throws Exception {
        int[] g = XClients.geometry(title);
        check(g != null, "no window \"" + title + "\" on the display");
        String where = "window at " + g[0] + "," + g[1] + " size " + g[2] + "x" + g[3];
        check(g[0] >= 0 && g[1] >= 0 && g[0] + g[2] <= 1280 && g[1] + g[3] <= 1024, where + " is not on the screen");
        check(g[2] == expectedWidth && g[3] == expectedHeight,
                where + ", expected " + expectedWidth + "x" + expectedHeight);
    }
}
