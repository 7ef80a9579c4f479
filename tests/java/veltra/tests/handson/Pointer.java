package veltra.tests.handson;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;

/** The X pointer of a display, moved and clicked with xdotool's synthetic events. */
final class Pointer {
    private final String display;
    private final String window;

    /** Finds the window by its title, waiting for it to be mapped. */
    Pointer(String display, String windowTitle) {
        this.display = display;
        String found = "";
        long deadline = System.nanoTime() + 20_000_000_000L;
        while (found.isEmpty() && System.nanoTime() < deadline) {
            found = xdotool("search", "--onlyvisible", "--name", windowTitle).trim();
            if (found.isEmpty()) pause(100);
        }
        if (found.isEmpty()) throw new AssertionError("no window \"" + windowTitle + "\" on " + display);
        window = found.split("\n")[0];
    }

    /** Moves the pointer to a pixel of the window (x right, y down from its top left). */
    void moveTo(int x, int y) {
        xdotool("mousemove", "--window", window, Integer.toString(x), Integer.toString(y));
    }

    void click(int button) {
        xdotool("click", Integer.toString(button));
    }

    private String xdotool(String... args) {
        List<String> command = new ArrayList<>();
        command.add("xdotool");
        command.addAll(List.of(args));
        ProcessBuilder pb = new ProcessBuilder(command).redirectErrorStream(true);
        pb.environment().put("DISPLAY", display);
        try {
            Process p = pb.start();
            String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
            if (!p.waitFor(10, TimeUnit.SECONDS)) {
                p.destroyForcibly();
                throw new AssertionError("xdotool " + args[0] + " did not end");
            }
            return p.exitValue() == 0 ? out : "";
        } catch (IOException e) {
            throw new AssertionError("xdotool could not be run (Debian's xdotool has it): " + e.getMessage(), e);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new AssertionError("interrupted", e);
        }
    }

    private static void pause(long millis) {
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new AssertionError("interrupted", e);
        }
    }
}
