package veltra.demo;

import java.awt.AWTException;
import java.awt.Rectangle;
import java.awt.Robot;
import java.awt.Toolkit;
import java.awt.image.BufferedImage;
import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.concurrent.TimeUnit;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.imageio.ImageIO;

/**
 * Pictures of the library's window, taken from the X display as a person would see it.
 *
 * <p>The window is found by its title with xwininfo when that is installed; otherwise it is
 * taken to sit in the top left corner, which is where X puts it on a display without a
 * window manager, such as the tour's own Xvfb.
 */
public final class Screenshot {
    private final String windowTitle;
    private final int width;
    private final int height;
    private final Path dir;
    private final Robot robot;

    public Screenshot(String windowTitle, int width, int height, Path dir) throws AWTException {
        this.windowTitle = windowTitle;
        this.width = width;
        this.height = height;
        this.dir = dir;
        // Read the screen through X itself: the GTK capture path loads GTK, which ignores
        // SIGPIPE, and -Xcheck:jni then reports the JVM's signal handler as modified.
        System.setProperty("awt.robot.gtk", "false");
        this.robot = new Robot();
    }

    /** Saves the window as {@code name.png} in the output folder and returns the file. */
    public Path take(String name) throws IOException {
        BufferedImage image = robot.createScreenCapture(windowBounds());
        Path file = dir.resolve(name + ".png");
        ImageIO.write(image, "png", file.toFile());
        return file;
    }

    private Rectangle windowBounds() {
        Rectangle screen = new Rectangle(Toolkit.getDefaultToolkit().getScreenSize());
        Rectangle found = locate();
        Rectangle window = found != null ? found : new Rectangle(0, 0, width, height);
        Rectangle visible = window.intersection(screen);
        return visible.isEmpty() ? screen : visible;
    }

    /** The window's place on the screen as xwininfo reports it, or null. */
    private Rectangle locate() {
        try {
            Process p = new ProcessBuilder("xwininfo", "-name", windowTitle).redirectErrorStream(true).start();
            StringBuilder out = new StringBuilder();
            try (BufferedReader r = new BufferedReader(new InputStreamReader(p.getInputStream(), StandardCharsets.UTF_8))) {
                for (String line; (line = r.readLine()) != null; ) out.append(line).append('\n');
            }
            if (!p.waitFor(5, TimeUnit.SECONDS) || p.exitValue() != 0) return null;
            Integer x = field(out, "Absolute upper-left X"), y = field(out, "Absolute upper-left Y");
            Integer w = field(out, "Width"), h = field(out, "Height");
            if (x == null || y == null || w == null || h == null) return null;
            return new Rectangle(x, y, w, h);
        } catch (IOException e) {
            return null; // no xwininfo
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return null;
        }
    }

    private static Integer field(CharSequence text, String name) {
        Matcher m = Pattern.compile("^\\s*" + Pattern.quote(name) + ":\\s*(-?\\d+)", Pattern.MULTILINE).matcher(text);
        return m.find() ? Integer.valueOf(m.group(1)) : null;
    }
}
