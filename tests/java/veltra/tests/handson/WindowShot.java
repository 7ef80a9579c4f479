package veltra.tests.handson;

import java.nio.file.Path;
import veltra.demo.Screenshot;

/** Takes a picture of a window on this JVM's display: args title, folder, name (without .png). */
public final class WindowShot {
    public static void main(String[] args) throws Exception {
        new Screenshot(args[0], 800, 600, Path.of(args[1])).take(args[2]);
    }
}
