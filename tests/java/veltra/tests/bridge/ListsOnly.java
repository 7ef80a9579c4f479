package veltra.tests.bridge;

import java.util.ArrayList;
import veltra.haptics.Edge;
import veltra.haptics.Node;

/** An object with the diagram lists and nothing else: no look-ups by haptic id. */
public class ListsOnly {
    public ArrayList<Node> currentNodes = new ArrayList<>();
    public ArrayList<Edge> currentEdges = new ArrayList<>();
}
