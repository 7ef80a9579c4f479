package veltra.tests.robust;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * What other X clients do to the library's window on the child JVM's display: another
 * window covers it (xmessage), or it is unmapped and mapped again, as a window manager
 * does when it is minimised and restored (xdotool).
 */
final class XClients {
    private XClients() {
    }

    /** A window the size of the screen, on top of everything; close it to uncover. */
    static Process cover() throws IOException, InterruptedException {
        Process p = new ProcessBuilder("xmessage", "-geometry", "1280x1024+0+0", "-title", "Cover", "covering")
                .redirectErrorStream(true).redirectOutput(ProcessBuilder.Redirect.DISCARD).start();
        waitUntil(() -> mapState("Cover").equals("IsViewable"), "the covering window to show");
        return p;
    }

    static void uncover(Process cover) throws InterruptedException {
        cover.destroy();
        cover.waitFor(10, TimeUnit.SECONDS);
    }

    static void unmap(String title) throws IOException, InterruptedException {
        run("xdotool", "search", "--name", "^" + title + "$", "windowunmap", "--sync");
    }

    static void map(String title) throws IOException, InterruptedException {
        run("xdotool", "search", "--name", "^" + title + "$", "windowmap", "--sync");
    }

    /** x, y, width, height of the window on the screen, or null when there is none. */
    static int[] geometry(String title) throws IOException, InterruptedException {
        String info = output("xwininfo", "-name", title);
        int[] g = new int[4];
        String[] keys = {"Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"};
        for (int i = 0; i < keys.length; i++) {
            Matcher m = Pattern.compile(keys[i] + ":\\s+(-?\\d+)").matcher(info);
            if (!m.find()) return null;
            g[i] = Integer.parseInt(m.group(1));
        }
        return g;
    }

    static String mapState(String title) {
        try {
            Matcher m = Pattern.compile("Map State:\\s+(\\S+)").matcher(output("xwininfo", "-name", title));
            return m.find() ? m.group(1) : "none";
        } catch (IOException | InterruptedException e) {
            return "none";
        }
    }

    interface Condition {
        boolean holds() throws Exception;
    }

    static void waitUntil(Condition c, String what) throws InterruptedException {
        long deadline = System.currentTimeMillis() + 10_000;
        while (System.currentTimeMillis() < deadline) {
            try {
                if (c.holds()) return;
            } catch (Exception ignored) {
                // not yet
            }
            Thread.sleep(20);
        }
        throw new AssertionError("timed out waiting for " + what);
    }

    private static void run(String... command) throws IOException, InterruptedException {
        Process p = new ProcessBuilder(List.of(command)).redirectErrorStream(true).start();
        String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        if (!p.waitFor(10, TimeUnit.SECONDS) || p.exitValue() != 0)
            throw new AssertionError(String.join(" ", command) + " failed: " + out);
    }

    private static String output(String... command) throws IOException, InterruptedException {
        Process p = new ProcessBuilder(List.of(command)).redirectErrorStream(true).start();
        String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        p.waitFor(10, TimeUnit.SECONDS);
        return out;
    }
}
