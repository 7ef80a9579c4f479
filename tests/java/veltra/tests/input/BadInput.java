package veltra.tests.input;

import java.util.ArrayList;
import java.util.List;
import veltra.haptics.Edge;
import veltra.haptics.Node;

/** The table of coordinates a haptics library must survive, shared by the Omni and Falcon scenarios. */
public final class BadInput {
    private BadInput() {}

    public static final double[] VALUES = {Double.NaN, Double.POSITIVE_INFINITY, Double.NEGATIVE_INFINITY, 1e30, -1e30};
    public static final String[] PLACES = {"nodeX", "nodeY", "edgePoint", "attractPoint"};

    /** One bad value in one place. */
    public record Row(double value, String place) {
        public String name() {
            return place + "=" + value;
        }

        /** Puts the value into the node or the edge; true when the node is the bad element. */
        public boolean apply(Node node, Edge edge) {
            switch (place) {
                case "nodeX" -> node.x = value;
                case "nodeY" -> node.y = value;
                case "edgePoint" -> edge.ys[0] = value; // the bend
                case "attractPoint" -> edge.attractPointX = value;
                default -> throw new IllegalArgumentException(place);
            }
            return place.startsWith("node");
        }
    }

    public static List<Row> rows() {
        List<Row> rows = new ArrayList<>();
        for (String place : PLACES)
            for (double v : VALUES) rows.add(new Row(v, place));
        return rows;
    }
}
