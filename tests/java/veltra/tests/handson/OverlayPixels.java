package veltra.tests.handson;

import java.awt.image.BufferedImage;
import java.util.ArrayList;
import java.util.List;

/** What a picture of a library's window shows: its white nodes, and the simulator's overlay. */
final class OverlayPixels {
    private OverlayPixels() {
    }

    /** The overlay's green ring and cross, a colour the libraries never draw. */
    static boolean isOverlayGreen(int rgb) {
        int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
        return g > 200 && r < 110 && b < 110;
    }

    /** The overlay's yellow arrow and label. */
    static boolean isOverlayYellow(int rgb) {
        int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
        return r > 200 && g > 150 && b < 80;
    }

    static int count(BufferedImage image, java.util.function.IntPredicate colour) {
        int n = 0;
        for (int y = 0; y < image.getHeight(); y++)
            for (int x = 0; x < image.getWidth(); x++)
                if (colour.test(image.getRGB(x, y))) n++;
        return n;
    }

    /** Centres of the white blobs (the lit node spheres), in picture pixels. */
    static List<int[]> whiteBlobs(BufferedImage image) {
        int w = image.getWidth(), h = image.getHeight();
        boolean[] seen = new boolean[w * h];
        List<int[]> centres = new ArrayList<>();
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                if (seen[y * w + x] || !isWhite(image.getRGB(x, y))) continue;
                long sx = 0, sy = 0, n = 0;
                List<int[]> stack = new ArrayList<>();
                stack.add(new int[] {x, y});
                seen[y * w + x] = true;
                while (!stack.isEmpty()) {
                    int[] p = stack.remove(stack.size() - 1);
                    sx += p[0];
                    sy += p[1];
                    n++;
                    for (int[] d : new int[][] {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                        int qx = p[0] + d[0], qy = p[1] + d[1];
                        if (qx < 0 || qy < 0 || qx >= w || qy >= h || seen[qy * w + qx] || !isWhite(image.getRGB(qx, qy)))
                            continue;
                        seen[qy * w + qx] = true;
                        stack.add(new int[] {qx, qy});
                    }
                }
                centres.add(new int[] {(int) Math.round((double) sx / n), (int) Math.round((double) sy / n)});
            }
        }
        return centres;
    }

    private static boolean isWhite(int rgb) {
        int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
        return r > 150 && g > 150 && b > 150;
    }
}
