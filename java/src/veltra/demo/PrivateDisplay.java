package veltra.demo;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.concurrent.TimeUnit;

/**
 * An Xvfb of the caller's own, on the first display number of a range that no other server
 * holds. The tour runs under one when there is no display; the test suites run their child
 * JVMs under one each, so that the windows of suites run side by side never overlap (on X,
 * freeglut stops calling the display callback of a window that another covers completely,
 * and the libraries run their frames in that callback).
 */
public final class PrivateDisplay implements AutoCloseable {
    /** The display's name, as DISPLAY takes it (":201"). */
    public final String name;
    private final Process xvfb;

    /** Starts an Xvfb on the first free display number from first to last. */
    public PrivateDisplay(int first, int last) throws IOException, InterruptedException {
        for (int n = first; n <= last; n++) {
            if (Files.exists(socket(n)) || Files.exists(lock(n))) continue;
            Process p = new ProcessBuilder("Xvfb", ":" + n, "-screen", "0", "1280x1024x24", "-nolisten", "tcp")
                    .redirectOutput(ProcessBuilder.Redirect.DISCARD)
                    .redirectError(ProcessBuilder.Redirect.DISCARD)
                    .start();
            if (cameUp(p, n)) {
                name = ":" + n;
                xvfb = p;
                return;
            }
            // Another starter took the number first: try the next.
            p.destroy();
            p.waitFor(5, TimeUnit.SECONDS);
        }
        throw new IOException("no Xvfb could be started on a free display from :" + first + " to :" + last);
    }

    /**
     * For scripts: starts a display on the first free number from args[0] to args[1], prints
     * its name on a line of its own and keeps it until standard input ends (the script's end
     * closes it, however the script ends) or this process is told to stop.
     */
    public static void main(String[] args) throws IOException, InterruptedException {
        PrivateDisplay display = new PrivateDisplay(Integer.parseInt(args[0]), Integer.parseInt(args[1]));
        Runtime.getRuntime().addShutdownHook(new Thread(display::close));
        System.out.println(display.name);
        System.out.flush();
        while (System.in.read() >= 0) {
            // Nothing is read from a script: only the end of its input counts.
        }
        System.exit(0);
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
