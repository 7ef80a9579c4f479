package veltra.tests.clicks;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.util.function.IntPredicate;
import javax.imageio.ImageIO;
import veltra.tests.view.ViewProbe;

/**
 * A frame of the library's window, read back before the buffer swap (the view tests' probe)
 * and kept as a PNG file under the test artefacts, with colour counts around a diagram point.
 */
final class Screen {
    /** The camera sees the diagram plane one unit behind the near plane, reduced by this factor. */
    private static final double NEAR = 1 / Math.tan(Math.toRadians(20));
    private static final double PERSPECTIVE = NEAR / (NEAR + 1);

    final BufferedImage image;
    final File file;

    private Screen(BufferedImage image, File file) {
        this.image = image;
        this.file = file;
    }

    static Screen capture(String name) throws InterruptedException, IOException {
        BufferedImage image = ViewProbe.captureFrame();
        File dir = new File(System.getProperty("veltra.artifacts", "."), "clicks");
        if (!dir.isDirectory() && !dir.mkdirs()) throw new IOException("cannot create " + dir);
        File file = new File(dir, name + ".png");
        ImageIO.write(image, "png", file);
        return new Screen(image, file);
    }

    /** Where the diagram point at Java pixel (x, y) appears: reduced about the window centre. */
    double[] seen(double[] p) {
        double w = image.getWidth(), h = image.getHeight();
        return new double[] {w / 2 + (p[0] - w / 2) * PERSPECTIVE, h / 2 + (p[1] - h / 2) * PERSPECTIVE};
    }

    /** Pixels of the colour within {@code reach} pixels (a square) of where the diagram point appears. */
    int count(IntPredicate colour, double[] diagramPoint, int reach) {
        double[] s = seen(diagramPoint);
        int cx = (int) Math.floor(s[0]), cy = (int) Math.floor(s[1]), n = 0;
        for (int y = cy - reach; y <= cy + reach; y++)
            for (int x = cx - reach; x <= cx + reach; x++) {
                if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight()) continue;
                if (colour.test(image.getRGB(x, y) & 0xFFFFFF)) n++;
            }
        return n;
    }

    /** Lit white: grey from a shaded rim to white where it faces the light. */
    static boolean white(int rgb) {
        int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
        return r > 50 && Math.abs(r - g) < 12 && Math.abs(g - b) < 12;
    }

    /** Lit red: red from a shaded rim to full red, no green or blue. */
    static boolean red(int rgb) {
        int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
        return r > 60 && g < 40 && b < 40;
    }

    @Override
    public String toString() {
        return file.getPath();
    }
}
