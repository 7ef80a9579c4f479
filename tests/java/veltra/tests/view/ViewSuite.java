package veltra.tests.view;

import java.io.File;
import java.util.Arrays;
import java.util.Collections;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import veltra.haptics.Edge;
import veltra.testkit.Check;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/**
 * The window of Pellmoor as a person would check it (frames captured from a running
 * library, kept as PNG files under the test artefacts), the camera and the workspace fit
 * of every reshape, and the GL stacks after many frames.
 */
public class ViewSuite {
    public static void main(String[] args) {
        Suite.run(ViewSuite.class, args);
    }

    // One child JVM per distinct run; cases that look at the same run share it.
    private static final Map<String, ChildJvm.Result> runs = new HashMap<>();

    private static ChildJvm.Result run(String... args) {
        return runs.computeIfAbsent(String.join(" ", args), key -> ChildJvm.of(ViewScenario.class, args)
                .jvmOption("-Dveltra.artifacts=" + System.getProperty("veltra.artifacts", "build/test-artifacts"))
                .run().assertNoCheckJniWarnings().assertExit(0));
    }

    private static ChildJvm.Result picture() {
        return run("picture", "640", "480", "diagram-640x480");
    }

    private static ChildJvm.Result resized() {
        return run("resize", "640", "480", "800", "400", "diagram-resized-800x400");
    }

    private static Picture image(ChildJvm.Result r, String name) {
        String path = r.value("image." + name);
        Check.isTrue(path != null, "the scenario saved " + name + "\n" + r.describe());
        return new Picture(new File(path));
    }

    @Test
    public void nodesAreLitWhiteSpheresFiveNearPlanePixelsInRadiusWherePerspectivePutsThem() {
        checkNodes(image(picture(), "diagram-640x480"));
    }

    /**
     * A frame that reuses the diagram's last picture looks as a fresh drawing would: with
     * the cursor over a node and its edges, and after a moved node, a removed edge and a
     * wider window.
     */
    @Test
    public void everyFrameAfterAChangeIsPixelForPixelAFreshDrawing() {
        ChildJvm.Result r = run("changes", "640", "480", "changes-640x480");
        for (String step : List.of("still", "cursorOnNode", "nodeMoved", "edgeRemoved", "resized")) {
            Check.isTrue(Integer.parseInt(r.value("cursorPixels." + step)) > 20, "the cursor drawn, " + step + "\n" + r.describe());
            Check.equal(0, Integer.parseInt(r.value("differingPixels." + step)),
                    "pixels that differ from the element-by-element drawing, " + step + " (saved as changes-640x480-" + step + "*)");
        }
        Check.equal(800, Integer.parseInt(r.value("width.resized")), "the window resized");
    }

    /** The sphere's display list and the edges batched by stipple draw what drawing each element would. */
    @Test
    public void theFrameIsPixelForPixelTheElementByElementDrawing() {
        ChildJvm.Result r = run("compare", "640", "480", "diagram-compared-640x480");
        Check.isTrue(Integer.parseInt(r.value("redPixels")) > 500, "edges drawn\n" + r.describe());
        Check.isTrue(Integer.parseInt(r.value("brightPixels")) > 100, "nodes drawn\n" + r.describe());
        Check.equal(0, Integer.parseInt(r.value("differingPixels")),
                "pixels that differ from the element-by-element drawing (both saved as diagram-compared-640x480*)");
    }

    @Test
    public void edgesAreRedAlongTheirSegmentsInTheirStipple() {
        Picture p = image(picture(), "diagram-640x480");
        checkEdges(p);
        // The bent edge is drawn through its bend only: nothing on the straight line B-D.
        boolean[] straight = p.redAlong(p.predicted(560, 60), p.predicted(560, 340), 30);
        Check.isTrue(fraction(straight, true) < 0.05, "red on the straight line between the bent edge's nodes in " + p.file);
        // The clear colour between the elements.
        Check.equal(0, p.rgb((int) p.predicted(320, 150)[0], (int) p.predicted(320, 150)[1]), "background pixel in " + p.file);
    }

    @Test
    public void cursorIsDrawnInItsColourAtTheProxy() {
        ChildJvm.Result r = picture();
        Picture p = image(r, "diagram-640x480");
        double[] at = proxyOnScreen(r, "first", p);
        int blue = p.count(Picture::isCursorBlue, at, 12);
        Check.isTrue(blue >= 12, "cursor-coloured pixels around the proxy at " + Arrays.toString(at) + ": " + blue + " in " + p.file);
        for (double[] node : TestDiagram.NODES)
            Check.equal(0, p.count(Picture::isCursorBlue, p.predicted(node[0], node[1]), 6), "cursor colour at a node in " + p.file);
    }

    @Test
    public void reshapeFitsTheWorkspaceToTheView() {
        ChildJvm.Result r = resized();
        ReshapeRecord first = ReshapeRecord.parse(r.value("reshape.first"));
        ReshapeRecord second = ReshapeRecord.parse(r.value("reshape.resized"));
        checkFit(first, 640, 480);
        checkFit(second, 800, 400);
        Check.isTrue(first.pixelSize != second.pixelSize, "pixelSize follows the window height");
    }

    @Test
    public void javaPixelsMapOntoTheWorldAsTheCameraPromises() {
        ChildJvm.Result r = resized();
        // 800 x 400 is twice as wide as high: Java (800, 400) is world (4, -2), Java (0, 0) the origin.
        ReshapeRecord view = ReshapeRecord.parse(r.value("reshape.resized"));
        checkWorld(view, 0, 400, 0, 0);
        checkWorld(view, 800, 0, 4, -2);
        checkWorld(view, 200, 300, 1, -0.5);
        ReshapeRecord first = ReshapeRecord.parse(r.value("reshape.first"));
        checkWorld(first, 640, 0, 2 * 640 / 480.0, -2);
    }

    @Test
    public void nodesAndEdgesKeepTheirSizeAfterAResize() {
        Picture p = image(resized(), "diagram-resized-800x400");
        Check.equal(800, p.width(), "captured width");
        Check.equal(400, p.height(), "captured height");
        checkNodes(p);
        checkEdges(p);
    }

    @Test
    public void glStacksAreBackAtTheirDepthAfterManyFrames() {
        ChildJvm.Result r = run("frames", "600");
        int[] d = Arrays.stream(r.value("stackDepths").split(",")).mapToInt(Integer::parseInt).toArray();
        Check.isTrue(Long.parseLong(r.value("frames")) >= 600, "frames drawn\n" + r.describe());
        Check.equal(d[0], d[3], "attribute stack depth after the last draw against before the first");
        Check.equal(d[1], d[4], "modelview stack depth");
        Check.equal(d[2], d[5], "projection stack depth");
        Check.equal(0, d[6], "draws that ended at another depth than they began");
    }

    /** The editor's edits enter the Haptics monitor: the frame draws with it released. */
    @Test
    public void theFrameDrawsWithTheHapticsMonitorFree() {
        ChildJvm.Result r = run("frames", "600");
        Check.isTrue(Long.parseLong(r.value("frames")) >= 600, "frames drawn\n" + r.describe());
        Check.equal(0L, Long.parseLong(r.value("drawsHoldingHaptics")), "draws begun holding the Haptics monitor");
    }

    /** A minimised window (Windows reports 0 x 0) and other sizes with no area. */
    @Test
    public void reshapeWithoutAreaKeepsThePreviousView() {
        String[] sizes = {"640,0", "0,0", "0,480"};
        String[] args = new String[4 + sizes.length];
        args[0] = "degenerate";
        args[1] = "640";
        args[2] = "480";
        args[3] = "degenerate";
        System.arraycopy(sizes, 0, args, 4, sizes.length);
        ChildJvm.Result r = run(args);
        ReshapeRecord before = ReshapeRecord.parse(r.value("reshape.before"));
        for (String size : sizes) {
            String[] wh = size.split(",");
            String key = wh[0] + "x" + wh[1];
            ReshapeRecord at = ReshapeRecord.parse(r.value("reshape.at" + key));
            Check.equal(Integer.parseInt(wh[0]) + "x" + Integer.parseInt(wh[1]), at.reportedWidth + "x" + at.reportedHeight,
                    "the reported size is recorded");
            Check.isTrue(at.allFinite(), "no NaN or infinity in the view after a reshape to " + key);
            Check.isTrue(Arrays.equals(before.view(), at.view()),
                    "camera, workspace fit, scales and y flip are kept at " + key + "\nbefore " + before.format() + "\nafter  " + at.format());
            // Still drawn as before, and right again once the size comes back.
            checkNodes(image(r, "degenerate-at-" + key));
            ReshapeRecord restored = ReshapeRecord.parse(r.value("reshape.restored" + key));
            Check.isTrue(Arrays.equals(before.view(), restored.view()), "the view after restoring " + key);
        }
    }

    // --- checks shared by the cases ---

    private static void checkNodes(Picture p) {
        for (double[] node : TestDiagram.NODES) {
            double[] at = p.predicted(node[0], node[1]);
            String where = "node at Java " + Arrays.toString(node) + ", expected on screen at " + Arrays.toString(at) + " in " + p.file;
            Picture.Blob blob = p.whiteBlobNear(at, 9);
            Check.isTrue(blob.count() > 0, "no lit white pixel: " + where);
            Check.near(at[0], blob.x(), 1.0, "sphere centre x: " + where);
            Check.near(at[1], blob.y(), 1.0, "sphere centre y: " + where);
            // 5 pixels at the near plane, seen one unit further away.
            Check.near(5.0, blob.radius() / Picture.PERSPECTIVE, 0.75, "sphere radius in near-plane pixels (" + blob.count() + " pixels): " + where);
            int centre = p.rgb((int) Math.floor(at[0]), (int) Math.floor(at[1]));
            Check.isTrue(Picture.red(centre) > 200 && Picture.green(centre) > 200 && Picture.blue(centre) > 200,
                    "white where the sphere faces the light: " + Integer.toHexString(centre) + " " + where);
        }
    }

    private static void checkEdges(Picture p) {
        for (TestDiagram.Chain chain : TestDiagram.EDGES) {
            double[][] points = chain.points();
            for (int i = 0; i + 1 < points.length; i++) {
                double[] a = p.predicted(points[i][0], points[i][1]);
                double[] b = p.predicted(points[i + 1][0], points[i + 1][1]);
                boolean[] red = p.redAlong(a, b, 8);
                String what = chain.name() + ", segment " + i + " in " + p.file + ": " + pattern(red);
                List<Integer> on = Picture.runs(red, true), off = Picture.runs(red, false);
                switch (chain.pattern()) {
                    case Edge.SOLID -> Check.isTrue(off.isEmpty(), "a solid edge has no gap: " + what);
                    case Edge.DOTTED -> {
                        Check.near(0.5, fraction(red, true), 0.2, "half of a dotted edge is drawn: " + what);
                        Check.isTrue(Collections.max(on) <= 2 && Collections.max(off) <= 2, "dots and gaps of one pixel: " + what);
                    }
                    case Edge.DASHED -> {
                        Check.near(0.5, fraction(red, true), 0.2, "half of a dashed edge is drawn: " + what);
                        Check.near(4, median(on), 1, "dashes of four pixels: " + what);
                        Check.near(4, median(off), 1, "gaps of four pixels: " + what);
                    }
                    default -> throw new AssertionError(chain.pattern());
                }
            }
        }
    }

    private static void checkFit(ReshapeRecord view, int width, int height) {
        String what = " after the reshape to " + width + " x " + height;
        Check.equal(width + "x" + height, view.reportedWidth + "x" + view.reportedHeight, "reported size");
        Check.equal(height, view.windowHeight, "windowHeight" + what);
        Check.equal("[0, 0, " + width + ", " + height + "]", Arrays.toString(view.viewport), "viewport" + what);
        // GL keeps its matrices in single precision: equal to about 1e-7.
        Check.near(20 * 2.0 / height, view.cursorScale, 1e-6 * 40 / height, "cursorScale" + what);
        Check.near(2.0 / height, view.pixelSize, 1e-6 * 2 / height, "pixelSize" + what);

        double[] w = view.workspace;
        double[] toWorkspace = Mat4.times(view.touchWorkspace, Mat4.times(view.viewTouch, view.modelview));
        double tolerance = 1e-6 * (w[3] - w[0]);
        for (double[] corner : new double[][] {{0, 0}, {width, 0}, {0, height}, {width, height}}) {
            double[] world = Mat4.unproject(view, corner[0], corner[1], 0);
            double[] device = Mat4.apply(toWorkspace, world);
            for (int axis = 0; axis < 3; axis++)
                Check.isTrue(device[axis] >= w[axis] - tolerance && device[axis] <= w[axis + 3] + tolerance,
                        "window corner " + Arrays.toString(corner) + " at depth 0 maps to " + Arrays.toString(device)
                                + ", outside the workspace " + Arrays.toString(w) + what);
        }

        // The frustum's box in touch coordinates, centred on the workspace's centre.
        double[] clipToTouch = Mat4.times(view.viewTouch, Mat4.inverse(view.projection));
        double[] min = {Double.MAX_VALUE, Double.MAX_VALUE, Double.MAX_VALUE};
        double[] max = {-Double.MAX_VALUE, -Double.MAX_VALUE, -Double.MAX_VALUE};
        for (int i = 0; i < 8; i++) {
            double[] t = Mat4.apply(clipToTouch, (i & 1) == 0 ? -1 : 1, (i & 2) == 0 ? -1 : 1, (i & 4) == 0 ? -1 : 1);
            for (int axis = 0; axis < 3; axis++) {
                min[axis] = Math.min(min[axis], t[axis]);
                max[axis] = Math.max(max[axis], t[axis]);
            }
        }
        double[] centre = Mat4.apply(view.touchWorkspace, (min[0] + max[0]) / 2, (min[1] + max[1]) / 2, (min[2] + max[2]) / 2);
        for (int axis = 0; axis < 3; axis++)
            Check.near((w[axis] + w[axis + 3]) / 2, centre[axis], tolerance, "frustum box centre, axis " + axis + what);

        // One scale on all axes: the mean of the larger of the x and y ratios and the z ratio.
        double s = (Math.max((max[0] - min[0]) / (w[3] - w[0]), (max[1] - min[1]) / (w[4] - w[1]))
                + (max[2] - min[2]) / (w[5] - w[2])) / 2;
        for (int axis = 0; axis < 3; axis++)
            Check.near(1 / s, view.touchWorkspace[5 * axis], 1e-6 / s, "touch-to-workspace scale, axis " + axis + what);
    }

    private static void checkWorld(ReshapeRecord view, double windowX, double windowY, double x, double y) {
        double[] world = Mat4.unproject(view, windowX, windowY, 0);
        String what = "world point under window (" + windowX + ", " + windowY + ") of " + view.viewport[2] + " x " + view.viewport[3];
        Check.near(x, world[0], 1e-6, what + ", x");
        Check.near(y, world[1], 1e-6, what + ", y");
        Check.near(1, world[2], 1e-6, what + ", z (the near plane)");
    }

    /** The proxy's position in Java window pixels, through the camera of the named reshape. */
    private static double[] proxyOnScreen(ChildJvm.Result r, String key, Picture p) {
        double[] proxy = Arrays.stream(r.value("proxy." + key).split(",")).mapToDouble(Double::parseDouble).toArray();
        ReshapeRecord view = ReshapeRecord.parse(r.value("reshape." + key));
        double[] window = Mat4.project(view, proxy[12], proxy[13], proxy[14]);
        return new double[] {window[0], p.height() - window[1]};
    }

    private static double fraction(boolean[] values, boolean of) {
        int n = 0;
        for (boolean v : values) if (v == of) n++;
        return values.length == 0 ? 0 : (double) n / values.length;
    }

    private static double median(List<Integer> values) {
        if (values.isEmpty()) return Double.NaN;
        List<Integer> sorted = values.stream().sorted().toList();
        return sorted.get(sorted.size() / 2);
    }

    private static String pattern(boolean[] values) {
        StringBuilder s = new StringBuilder();
        for (boolean v : values) s.append(v ? '#' : '.');
        return s.toString();
    }
}
