package veltra.bench.frame;

import java.nio.file.Path;
import veltra.demo.Screenshot;

/** The library's window as a PNG file, for comparing the pictures of two builds. */
final class WindowPicture {
    private WindowPicture() {
    }

    /**
     * Saves the window to the file that the system property veltra.bench.picture names, if
     * it names one. The hand has rested since the start, so the picture no longer changes
     * from frame to frame.
     */
    static void takeIfAsked(String windowTitle, int width, int height) throws Exception {
        String file = System.getProperty("veltra.bench.picture");
        if (file == null) return;
        Path path = Path.of(file).toAbsolutePath();
        String name = path.getFileName().toString().replaceFirst("\\.png$", "");
        new Screenshot(windowTitle, width, height, path.getParent()).take(name);
    }
}
