package veltra.demo;

import java.util.List;
import java.util.function.Predicate;

import veltra.haptics.CommandHandler;
import veltra.haptics.Edge;
import veltra.haptics.HapticCommand;
import veltra.haptics.Node;
import veltra.haptics.Pellmoor;

/**
 * What a diagram editor does with the Omni library's commands: a selection ('c') may be
 * answered with a pick-up request, so the user carries the element with the device, and a
 * drop ('m') moves the element to where the device put it. Every command is logged.
 *
 * <p>Elements are found by diagram id, which the editor keeps unique across nodes and edges.
 * The handler runs on the listener thread while the library waits for it, so it only takes
 * the Haptics monitor for short edits and never waits for a frame.
 */
public class EditorHandler implements CommandHandler {
    private final Pellmoor haptics;
    private final CommandLog log = new CommandLog();
    private volatile boolean carryOnSelect;

    /** With {@code carryOnSelect}, every selection is answered with a pick-up request. */
    public EditorHandler(Pellmoor haptics, boolean carryOnSelect) {
        this.haptics = haptics;
        this.carryOnSelect = carryOnSelect;
    }

    /** Whether later selections are picked up; may be changed while the library runs. */
    public void setCarryOnSelect(boolean carry) {
        carryOnSelect = carry;
    }

    @Override
    public void handle(HapticCommand command) {
        switch (command.cmd()) {
            case 'c' -> selected(command.diagramElementID());
            case 'm' -> dropped(command);
            default -> { }
        }
        // Logged after acting, so whoever sees the command in the log also sees its effect.
        log.add(command);
    }

    /** The commands received so far, in order. */
    public List<HapticCommand> log() {
        return log.since(0);
    }

    /**
     * Waits until a command at or after position {@code from} of the log matches, and returns
     * it, or null when none came within the time.
     */
    public HapticCommand await(int from, Predicate<HapticCommand> match, long timeoutMillis) throws InterruptedException {
        int index = log.await(from, match, timeoutMillis);
        return index < 0 ? null : log.get(index);
    }

    /** The number of commands logged so far: a mark to wait from. */
    public int mark() {
        return log.size();
    }

    private void selected(int diagramId) {
        if (!carryOnSelect) return;
        synchronized (haptics) {
            Node n = node(diagramId);
            Edge e = n == null ? edge(diagramId) : null;
            if (n != null) haptics.requestPickUp(n.hapticId);
            else if (e != null) haptics.requestPickUp(e.hapticId);
        }
    }

    /** A node goes to the drop position and takes its edge ends along; an edge moves by the drag. */
    private void dropped(HapticCommand m) {
        synchronized (haptics) {
            Node n = node(m.diagramElementID());
            if (n != null) {
                double oldX = n.x, oldY = n.y;
                n.x = m.x();
                n.y = m.y();
                for (Edge e : haptics.currentEdges) e.nodeMoved(oldX, oldY, n.x, n.y);
                return;
            }
            Edge e = edge(m.diagramElementID());
            if (e != null) e.translate(m.x() - m.startX(), m.y() - m.startY());
        }
    }

    private Node node(int diagramId) {
        for (Node n : haptics.currentNodes) {
            if (n.diagramId == diagramId) return n;
        }
        return null;
    }

    private Edge edge(int diagramId) {
        for (Edge e : haptics.currentEdges) {
            if (e.diagramId == diagramId) return e;
        }
        return null;
    }
}
