package veltra.demo;

import veltra.haptics.CommandHandler;
import veltra.haptics.Edge;
import veltra.haptics.HapticCommand;
import veltra.haptics.Node;
import veltra.haptics.Tarnwell;

/**
 * What a diagram editor does with the Falcon library's commands: a selection ('c') may be
 * answered with a pick-up, so the user carries the element with the device, and a drop
 * ('m') moves the element to where the device put it and tells the library that the
 * diagram changed, so it rebuilds its haptic scene around the new position.
 *
 * <p>The Falcon library names elements by haptic id. Like every handler it runs while the
 * library waits for it, so it only takes the Haptics monitor for short edits.
 */
public class FalconEditorHandler implements CommandHandler {
    private final Tarnwell haptics;
    private volatile boolean carryOnSelect;

    public FalconEditorHandler(Tarnwell haptics, boolean carryOnSelect) {
        this.haptics = haptics;
        this.carryOnSelect = carryOnSelect;
    }

    public void setCarryOnSelect(boolean carry) {
        carryOnSelect = carry;
    }

    @Override
    public void handle(HapticCommand command) {
        switch (command.cmd()) {
            case 'c' -> {
                if (carryOnSelect) haptics.requestPickUp();
            }
            case 'm' -> dropped(command);
            default -> { }
        }
    }

    /** A node goes to the drop position and takes its edge ends along; an edge moves by the drag. */
    private void dropped(HapticCommand m) {
        synchronized (haptics) {
            Node n = haptics.getNodeFromID(m.diagramElementID());
            if (n != null) {
                double oldX = n.x, oldY = n.y;
                n.x = m.x();
                n.y = m.y();
                for (Edge e : haptics.currentEdges) e.nodeMoved(oldX, oldY, n.x, n.y);
            } else {
                Edge e = haptics.getEdgeFromID(m.diagramElementID());
                if (e == null) return;
                e.translate(m.x() - m.startX(), m.y() - m.startY());
            }
            haptics.diagramChanged();
        }
    }
}
