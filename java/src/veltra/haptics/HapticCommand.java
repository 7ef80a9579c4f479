package veltra.haptics;

/** One command from a haptics library: a code, an element id and four coordinates. */
public record HapticCommand(char cmd, int diagramElementID, double x, double y, double startX, double startY) {
    @Override
    public String toString() {
        return String.format("%c %d %.3f %.3f %.3f %.3f", cmd, diagramElementID, x, y, startX, startY);
    }
}
