package veltra.tests.view;

import java.awt.image.BufferedImage;

/**
 * What the view tests observe inside a running Pellmoor. The natives exist only in the
 * tests' probe build of libPellmoor (build/probe-lib, see {@link veltra.tests.omni.HapticProbe});
 * they are found there because the library is loaded by the same class loader, so a
 * {@link veltra.haptics.Pellmoor} must have been created first.
 * Every call may come from any thread; the library guards its side with a lock.
 */
public final class ViewProbe {
    private ViewProbe() {
    }

    /** Frames drawn so far (completed DiagramView::draw calls). */
    public static native long frames();

    /** Seconds spent inside DiagramView::draw so far. */
    public static native double drawSeconds();

    /** Draws begun while the haptics thread held the Haptics object's monitor. */
    public static native long drawsHoldingHaptics();

    /**
     * Attribute, modelview and projection stack depths before the first draw, the same
     * three after the latest draw, and the number of draws that ended at other depths
     * than they began.
     */
    public static native int[] stackDepths();

    /** GL_RENDERER of the library's context, once a frame was drawn. */
    public static native String renderer();

    /** HL_PROXY_TRANSFORM as read after the latest draw (column-major, world). */
    public static native double[] proxyTransform();

    /** Asks for a copy of the next drawn frame (read before the buffer swap). */
    public static native void requestCapture();

    /** Width, height and the pixels (0xRRGGBB, rows from the top) of the captured frame; null until taken. */
    public static native int[] capture();

    /** The state the latest reshape left (see {@link ReshapeRecord}); null before the first. */
    public static native double[] reshapeRecord();

    /** Calls the reshape callback with this size after the next draw, as GLUT would. */
    public static native void callReshape(int width, int height);

    /** Asks GLUT to resize the window after the next draw; GLUT then reshapes. */
    public static native void resizeWindow(int width, int height);

    public static void awaitFrames(long count, long timeoutMillis) throws InterruptedException {
        long deadline = System.currentTimeMillis() + timeoutMillis;
        while (frames() < count) {
            if (System.currentTimeMillis() > deadline)
                throw new IllegalStateException("only " + frames() + " of " + count + " frames were drawn");
            Thread.sleep(2);
        }
    }

    /** Waits for a few more frames, so that what Java changed has been drawn. */
    public static void awaitFreshFrames(int count) throws InterruptedException {
        awaitFrames(frames() + count, 20_000);
    }

    /** Like requestCapture, and the same frame is then drawn again element by element and captured too. */
    public static native void requestComparison();

    /** The element-by-element drawing of the compared frame; null until taken. */
    public static native int[] referenceCapture();

    /** The frame as the library drew it, and the same frame drawn element by element. */
    public static BufferedImage[] compareFrame() throws InterruptedException {
        requestComparison();
        long deadline = System.currentTimeMillis() + 20_000;
        int[] frame, reference;
        while ((frame = capture()) == null || (reference = referenceCapture()) == null) {
            if (System.currentTimeMillis() > deadline) throw new IllegalStateException("no frame was compared");
            Thread.sleep(2);
        }
        return new BufferedImage[] {image(frame), image(reference)};
    }

    private static BufferedImage image(int[] frame) {
        int width = frame[0], height = frame[1];
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        image.setRGB(0, 0, width, height, frame, 2, width);
        return image;
    }

    public static BufferedImage captureFrame() throws InterruptedException {
        requestCapture();
        long deadline = System.currentTimeMillis() + 20_000;
        int[] frame;
        while ((frame = capture()) == null) {
            if (System.currentTimeMillis() > deadline) throw new IllegalStateException("no frame was captured");
            Thread.sleep(2);
        }
        int width = frame[0], height = frame[1];
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        image.setRGB(0, 0, width, height, frame, 2, width);
        return image;
    }

    /** The record of the reshape after the one numbered {@code after}. */
    public static ReshapeRecord awaitReshape(long after) throws InterruptedException {
        long deadline = System.currentTimeMillis() + 20_000;
        while (true) {
            double[] values = reshapeRecord();
            if (values != null && (long) values[0] > after) return new ReshapeRecord(values);
            if (System.currentTimeMillis() > deadline) throw new IllegalStateException("no reshape after number " + after);
            Thread.sleep(2);
        }
    }
}
