package veltra.tests.view;

import java.util.Arrays;
import java.util.stream.Collectors;

/** What a reshape left behind: the size GLUT reported, the camera, the fit and the scales. */
public final class ReshapeRecord {
    public final long number;
    public final int reportedWidth;
    public final int reportedHeight;
    public final int windowHeight;
    public final double cursorScale;
    public final double pixelSize;
    public final int[] viewport = new int[4];
    public final double[] modelview;
    public final double[] projection;
    public final double[] viewTouch;
    public final double[] touchWorkspace;
    /** HL_WORKSPACE: minimum x, y, z, then maximum x, y, z. */
    public final double[] workspace;
    private final double[] values;

    public ReshapeRecord(double[] values) {
        this.values = values.clone();
        number = (long) values[0];
        reportedWidth = (int) values[1];
        reportedHeight = (int) values[2];
        windowHeight = (int) values[3];
        cursorScale = values[4];
        pixelSize = values[5];
        for (int i = 0; i < 4; i++) viewport[i] = (int) values[6 + i];
        modelview = Arrays.copyOfRange(values, 10, 26);
        projection = Arrays.copyOfRange(values, 26, 42);
        viewTouch = Arrays.copyOfRange(values, 42, 58);
        touchWorkspace = Arrays.copyOfRange(values, 58, 74);
        workspace = Arrays.copyOfRange(values, 74, 80);
    }

    /** One line of text, read back by {@link #parse}. */
    public String format() {
        return Arrays.stream(values).mapToObj(Double::toString).collect(Collectors.joining(","));
    }

    public static ReshapeRecord parse(String line) {
        if (line == null) throw new AssertionError("no reshape record was printed");
        return new ReshapeRecord(Arrays.stream(line.split(",")).mapToDouble(Double::parseDouble).toArray());
    }

    /** Everything but the reshape's number and the size GLUT reported: the view itself. */
    public double[] view() {
        return Arrays.copyOfRange(values, 3, values.length);
    }

    public boolean allFinite() {
        return Arrays.stream(values).allMatch(Double::isFinite);
    }
}
