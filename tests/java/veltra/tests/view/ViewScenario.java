package veltra.tests.view;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.util.Arrays;
import java.util.stream.Collectors;
import javax.imageio.ImageIO;
import veltra.haptics.HapticListenerThread;
import veltra.haptics.Pellmoor;
import veltra.sim.OmniSimulator;

/**
 * One run of Pellmoor with the known diagram, in the mode named by the first argument.
 * Prints "key=value" lines for the suite and saves the captured frames as PNG files in
 * the directory given by the system property veltra.artifacts.
 *
 * <pre>
 *   picture W H name            a frame of a W x H window
 *   resize W H W2 H2 name       a frame after GLUT resized the window to W2 x H2
 *   frames N                    N frames, then the GL stack depths and the draws begun holding the monitor
 *   degenerate W H name w,h...  reshapes to sizes with no area, each undone by W x H
 *   compare W H name            a frame as drawn, and drawn again element by element
 *   changes W H name            the same comparison after each of a run's changes: the
 *                               cursor over a node, a node moved, an edge removed, the
 *                               window made wider
 * </pre>
 */
public final class ViewScenario {
    public static void main(String[] args) throws Exception {
        String mode = args[0];
        HapticListenerThread listener = new HapticListenerThread(c -> { });
        listener.startListening();
        Pellmoor omni = new Pellmoor();
        omni.setListener(listener);

        int width = mode.equals("frames") ? 640 : Integer.parseInt(args[1]);
        int height = mode.equals("frames") ? 480 : Integer.parseInt(args[2]);
        if (!omni.start(width, height)) {
            System.out.println("ready=false");
            System.exit(3);
        }
        TestDiagram.addTo(omni);
        ViewProbe.awaitFreshFrames(3);

        switch (mode) {
            case "picture" -> {
                printView("first", ViewProbe.awaitReshape(0));
                save(args[3], ViewProbe.captureFrame());
            }
            case "resize" -> {
                ReshapeRecord first = ViewProbe.awaitReshape(0);
                printView("first", first);
                ViewProbe.resizeWindow(Integer.parseInt(args[3]), Integer.parseInt(args[4]));
                ReshapeRecord resized = ViewProbe.awaitReshape(first.number);
                ViewProbe.awaitFreshFrames(3);
                printView("resized", resized);
                save(args[5], ViewProbe.captureFrame());
            }
            case "frames" -> {
                ViewProbe.awaitFreshFrames(Integer.parseInt(args[1]));
                System.out.println("frames=" + ViewProbe.frames());
                System.out.println("stackDepths=" + join(ViewProbe.stackDepths()));
                System.out.println("drawsHoldingHaptics=" + ViewProbe.drawsHoldingHaptics());
            }
            case "compare" -> compare(args[3]);
            case "changes" -> compareAfterChanges(omni, args[3]);
            case "degenerate" -> degenerate(width, height, args[3], Arrays.copyOfRange(args, 4, args.length));
            default -> throw new IllegalArgumentException(mode);
        }
        omni.shutdown();
        System.out.println("result=" + omni.result());
        listener.stopListening();
    }

    /** Saves both drawings and prints how many pixels differ and how many are red or bright. */
    private static void compare(String name) throws Exception {
        BufferedImage[] both = ViewProbe.compareFrame();
        save(name, both[0]);
        save(name + "-element-by-element", both[1]);
        int differing = 0, red = 0, white = 0;
        for (int y = 0; y < both[0].getHeight(); y++) {
            for (int x = 0; x < both[0].getWidth(); x++) {
                int a = both[0].getRGB(x, y) & 0xFFFFFF;
                if (a != (both[1].getRGB(x, y) & 0xFFFFFF)) differing++;
                if (a == 0xFF0000) red++;
                if ((a & 0x808080) == 0x808080) white++; // the lit spheres' brighter part
            }
        }
        System.out.println("differingPixels=" + differing);
        System.out.println("redPixels=" + red);
        System.out.println("brightPixels=" + white);
    }

    /**
     * Compares a frame with its element-by-element drawing after each change. The second
     * fresh frame is the first to have read the change; the compared one comes after it.
     */
    private static void compareAfterChanges(Pellmoor omni, String name) throws Exception {
        compareAs(name, "still");
        if (!OmniSimulator.moveDeviceToDiagramPixel(TestDiagram.NODES[0][0], TestDiagram.NODES[0][1]))
            throw new IllegalStateException("the device cannot reach the first node");
        ViewProbe.awaitFreshFrames(2);
        compareAs(name, "cursorOnNode");
        synchronized (omni) {
            omni.currentNodes.get(3).x -= 40;
        }
        ViewProbe.awaitFreshFrames(2);
        compareAs(name, "nodeMoved");
        synchronized (omni) {
            omni.currentEdges.remove(0);
        }
        ViewProbe.awaitFreshFrames(2);
        compareAs(name, "edgeRemoved");
        // As high as before: the diagram's world coordinates stay, only the view changes.
        ReshapeRecord before = ViewProbe.awaitReshape(0);
        ViewProbe.resizeWindow(800, 480);
        ViewProbe.awaitReshape(before.number);
        ViewProbe.awaitFreshFrames(2);
        compareAs(name, "resized");
    }

    private static void compareAs(String name, String step) throws Exception {
        BufferedImage[] both = ViewProbe.compareFrame();
        save(name + "-" + step, both[0]);
        save(name + "-" + step + "-element-by-element", both[1]);
        int differing = 0, cursor = 0;
        for (int y = 0; y < both[0].getHeight(); y++) {
            for (int x = 0; x < both[0].getWidth(); x++) {
                int a = both[0].getRGB(x, y) & 0xFFFFFF;
                if (a != (both[1].getRGB(x, y) & 0xFFFFFF)) differing++;
                if ((a & 0xFF) > 0x80 && (a >> 16) < 0x40) cursor++; // the blue cursor
            }
        }
        System.out.println("differingPixels." + step + "=" + differing);
        System.out.println("cursorPixels." + step + "=" + cursor);
        System.out.println("width." + step + "=" + both[0].getWidth());
    }

    private static void degenerate(int width, int height, String name, String[] sizes) throws Exception {
        ReshapeRecord last = ViewProbe.awaitReshape(0);
        printView("before", last);
        for (String size : sizes) {
            String[] wh = size.split(",");
            ViewProbe.callReshape(Integer.parseInt(wh[0]), Integer.parseInt(wh[1]));
            last = ViewProbe.awaitReshape(last.number);
            ViewProbe.awaitFreshFrames(3);
            printView("at" + wh[0] + "x" + wh[1], last);
            save(name + "-at-" + wh[0] + "x" + wh[1], ViewProbe.captureFrame());
            ViewProbe.callReshape(width, height);
            last = ViewProbe.awaitReshape(last.number);
            printView("restored" + wh[0] + "x" + wh[1], last);
        }
        ViewProbe.awaitFreshFrames(3);
    }

    private static void printView(String key, ReshapeRecord view) {
        System.out.println("reshape." + key + "=" + view.format());
        System.out.println("proxy." + key + "=" + join(ViewProbe.proxyTransform()));
    }

    private static void save(String name, BufferedImage image) throws IOException {
        File dir = new File(System.getProperty("veltra.artifacts", "."), "view");
        if (!dir.isDirectory() && !dir.mkdirs()) throw new IOException("cannot create " + dir);
        File file = new File(dir, name + ".png");
        ImageIO.write(image, "png", file);
        System.out.println("image." + name + "=" + file.getAbsolutePath());
    }

    private static String join(int[] values) {
        return Arrays.stream(values).mapToObj(Integer::toString).collect(Collectors.joining(","));
    }

    private static String join(double[] values) {
        return Arrays.stream(values).mapToObj(Double::toString).collect(Collectors.joining(","));
    }
}
