package veltra.tests.view;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * A captured frame read the way a person would look at it: colours at places. Positions
 * are Java window pixels (origin top left, y down); pixel (c, r) covers [c, c+1) x [r, r+1).
 */
final class Picture {
    /** The camera's near distance: the near plane, 2 world units high, lies there. */
    static final double NEAR = 1 / Math.tan(Math.toRadians(20));
    /** The diagram lies one unit behind the near plane: seen reduced by this factor. */
    static final double PERSPECTIVE = NEAR / (NEAR + 1);

    final BufferedImage image;
    final File file;

    Picture(File file) {
        this.file = file;
        try {
            image = ImageIO.read(file);
        } catch (IOException e) {
            throw new AssertionError("cannot read " + file, e);
        }
        if (image == null) throw new AssertionError("not an image: " + file);
    }

    int width() {
        return image.getWidth();
    }

    int height() {
        return image.getHeight();
    }

    /** Where a diagram point at Java (x, y) appears: reduced by the perspective about the window centre. */
    double[] predicted(double x, double y) {
        double w = width(), h = height();
        return new double[] {w / 2 + (x - w / 2) * PERSPECTIVE, h / 2 + (y - h / 2) * PERSPECTIVE};
    }

    int rgb(int x, int y) {
        if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
        return image.getRGB(x, y) & 0xFFFFFF;
    }

    static int red(int rgb) {
        return rgb >> 16 & 0xFF;
    }

    static int green(int rgb) {
        return rgb >> 8 & 0xFF;
    }

    static int blue(int rgb) {
        return rgb & 0xFF;
    }

    /** The unlit edge colour (1, 0, 0). */
    static boolean isEdgeRed(int rgb) {
        return red(rgb) > 200 && green(rgb) < 60 && blue(rgb) < 60;
    }

    /** A lit white surface: grey from its shaded rim to white where it faces the light. */
    static boolean isLitWhite(int rgb) {
        int r = red(rgb), g = green(rgb), b = blue(rgb);
        return r > 50 && Math.abs(r - g) < 12 && Math.abs(g - b) < 12;
    }

    /** The lit cursor colour (0, 0.5, 1): no red, green about half of blue. */
    static boolean isCursorBlue(int rgb) {
        int r = red(rgb), g = green(rgb), b = blue(rgb);
        return r < 30 && b > 60 && g > 0.35 * b && g < 0.7 * b;
    }

    /** Lit white pixels near a point: their count and centroid (pixel centres). */
    record Blob(int count, double x, double y) {
        /** The radius of a disc of that area. */
        double radius() {
            return Math.sqrt(count / Math.PI);
        }
    }

    Blob whiteBlobNear(double[] p, int reach) {
        int count = 0;
        double sx = 0, sy = 0;
        int cx = (int) Math.floor(p[0]), cy = (int) Math.floor(p[1]);
        for (int y = cy - reach; y <= cy + reach; y++)
            for (int x = cx - reach; x <= cx + reach; x++) {
                if (!isLitWhite(rgb(x, y))) continue;
                count++;
                sx += x + 0.5;
                sy += y + 0.5;
            }
        return count == 0 ? new Blob(0, Double.NaN, Double.NaN) : new Blob(count, sx / count, sy / count);
    }

    /**
     * Walks the drawn segment from a to b (both predicted screen points) one pixel at a time
     * along its major axis, leaving out {@code margin} pixels at both ends, and says for each
     * step whether edge red lies within one pixel across the line.
     */
    boolean[] redAlong(double[] a, double[] b, int margin) {
        double dx = b[0] - a[0], dy = b[1] - a[1];
        int steps = (int) Math.floor(Math.max(Math.abs(dx), Math.abs(dy)));
        boolean xMajor = Math.abs(dx) >= Math.abs(dy);
        List<Boolean> found = new ArrayList<>();
        for (int i = margin; i <= steps - margin; i++) {
            double t = (double) i / steps;
            double x = a[0] + t * dx, y = a[1] + t * dy;
            boolean red = false;
            for (int d = -1; d <= 1 && !red; d++) {
                int px = (int) Math.floor(x + (xMajor ? 0 : d));
                int py = (int) Math.floor(y + (xMajor ? d : 0));
                red = isEdgeRed(rgb(px, py));
            }
            found.add(red);
        }
        boolean[] out = new boolean[found.size()];
        for (int i = 0; i < out.length; i++) out[i] = found.get(i);
        return out;
    }

    /** Lengths of the runs of equal values, starting with the first value's run. */
    static List<Integer> runs(boolean[] values, boolean of) {
        List<Integer> out = new ArrayList<>();
        int run = 0;
        for (boolean v : values) {
            if (v == of) {
                run++;
            } else if (run > 0) {
                out.add(run);
                run = 0;
            }
        }
        if (run > 0) out.add(run);
        return out;
    }

    int count(java.util.function.IntPredicate colour, double[] p, int reach) {
        int n = 0;
        int cx = (int) Math.floor(p[0]), cy = (int) Math.floor(p[1]);
        for (int y = cy - reach; y <= cy + reach; y++)
            for (int x = cx - reach; x <= cx + reach; x++)
                if (colour.test(rgb(x, y))) n++;
        return n;
    }
}
