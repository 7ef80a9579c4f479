package veltra.testkit;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.concurrent.TimeUnit;

/**
 * An Xvfb of this JVM's own. A suite's child JVMs all run on one ({@link #shared()}), so the
 * windows of suites run side by side never overlap: on X, freeglut stops calling the display
 * callback of a window that another window covers completely, and the libraries run their
 * frames in that callback. A window on a developer's desktop could cover them just the same.
 */
public final class PrivateDisplay implements AutoCloseable {
    private static final int FIRST = 200, LAST = 399;
    private static PrivateDisplay shared;

    /** The display's name, as DISPLAY takes it (":201"). */
    public final String name;
    private final Process xvfb;

    /** Starts an Xvfb on the first display number no other server holds. */
    public PrivateDisplay() throws InterruptedException {
        for (int n = FIRST; n <= LAST; n++) {
            if (Files.exists(socket(n)) || Files.exists(lock(n))) continue;
            Process p = start(n);
            if (cameUp(p, n)) {
                name = ":" + n;
                xvfb = p;
                return;
            }
            // Another starter took the number first: try the next.
            p.destroy();
            p.waitFor(5, TimeUnit.SECONDS);
        }
        throw new AssertionError("could not start an Xvfb of this test's own on :" + FIRST + " to :" + LAST);
    }

    /** The display of this JVM's child JVMs: started on first use, stopped when this JVM ends. */
    public static synchronized PrivateDisplay shared() {
        if (shared == null) {
            try {
                shared = new PrivateDisplay();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                throw new AssertionError("interrupted while starting Xvfb", e);
            }
            PrivateDisplay display = shared;
            Runtime.getRuntime().addShutdownHook(new Thread(display::close));
        }
        return shared;
    }

    @Override
    public void close() {
        xvfb.destroy();
        try {
            if (!xvfb.waitFor(5, TimeUnit.SECONDS)) xvfb.destroyForcibly();
        } catch (InterruptedException e) {
            xvfb.destroyForcibly();
            Thread.currentThread().interrupt();
        }
    }

    private static Path socket(int n) {
        return Path.of("/tmp/.X11-unix/X" + n);
    }

    private static Path lock(int n) {
        return Path.of("/tmp/.X" + n + "-lock");
    }

    private static Process start(int n) {
        try {
            return new ProcessBuilder("Xvfb", ":" + n, "-screen", "0", "1280x1024x24", "-nolisten", "tcp")
                    .redirectOutput(ProcessBuilder.Redirect.DISCARD)
                    .redirectError(ProcessBuilder.Redirect.DISCARD)
                    .start();
        } catch (IOException e) {
            throw new AssertionError("Xvfb could not be started: " + e.getMessage(), e);
        }
    }

    /**
     * Whether our server holds display n: its socket is there and the lock file names our
     * process (a server that lost the number to another exits, but the other's socket exists).
     */
    private static boolean cameUp(Process p, int n) throws InterruptedException {
        for (int i = 0; i < 200 && p.isAlive(); i++) {
            if (Files.exists(socket(n)) && lockOwner(n) == p.pid()) return true;
            Thread.sleep(25);
        }
        return false;
    }

    private static long lockOwner(int n) {
        try {
            return Long.parseLong(Files.readString(lock(n), StandardCharsets.US_ASCII).trim());
        } catch (IOException | NumberFormatException e) {
            return -1; // not written yet, or gone
        }
    }
}
