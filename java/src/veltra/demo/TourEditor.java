package veltra.demo;

import java.util.ArrayList;
import java.util.List;
import java.util.function.IntFunction;
import java.util.function.Predicate;

import veltra.haptics.CommandHandler;
import veltra.haptics.Edge;
import veltra.haptics.HapticCommand;
import veltra.haptics.Haptics;
import veltra.haptics.Node;

/**
 * The editor of the tour: hands each command to the device's editing handler (which picks
 * elements up and moves them), then says what a blind user needs to hear and writes the
 * command and the editor's answer into the transcript. The tour waits here for the
 * commands its script expects.
 */
public final class TourEditor implements CommandHandler {
    private final Haptics haptics;
    private final SampleDiagram diagram;
    private final CommandHandler editing;
    private final Speaker speaker;
    private final Transcript transcript;
    private final IntFunction<String> edgeModeName;
    private final CommandLog log = new CommandLog();
    /** Written by the listener thread only. */
    private volatile int dragReports;

    /**
     * @param editing      the device's editing handler, which acts on the diagram first
     * @param edgeModeName what to say for an edge-mode command's value (0 or 1)
     */
    public TourEditor(Haptics haptics, SampleDiagram diagram, CommandHandler editing, Speaker speaker,
                      Transcript transcript, IntFunction<String> edgeModeName) {
        this.haptics = haptics;
        this.diagram = diagram;
        this.editing = editing;
        this.speaker = speaker;
        this.transcript = transcript;
        this.edgeModeName = edgeModeName;
    }

    @Override
    public void handle(HapticCommand c) {
        editing.handle(c);
        int id = c.diagramElementID();
        String what = diagram.describe(id);
        switch (c.cmd()) {
            case 's' -> note(c, "announces " + what);
            case 't' -> {
                note(c, "touching " + what);
                String name = diagram.spokenName(id);
                if (name != null) speaker.say(name);
            }
            case 'u' -> note(c, "left the element touched last");
            case 'p' -> note(c, what + " met while the device rests on a node");
            case 'c' -> {
                dragReports = 0;
                note(c, "selected " + what);
                transcript.add(Transcript.EDITOR, "asks the library to pick up " + what);
                speaker.say(name(id) + " selected");
            }
            case 'm' -> {
                note(c, String.format("dropped %s at %.0f, %.0f", what, c.x(), c.y()));
                transcript.add(Transcript.EDITOR, "moved " + what + " to " + position(id));
                speaker.say(name(id) + " moved");
            }
            case 'i' -> {
                note(c, "inspect " + what);
                String text = diagram.inspection(id, haptics);
                if (text != null) speaker.say(text);
            }
            case 'g' -> {
                if (id == 3) {
                    // Sent for every small move while carrying: the first of each carry is enough to read.
                    if (dragReports++ == 0) note(c, "moving while carrying (further reports are only counted)");
                } else {
                    String mode = edgeModeName.apply(id);
                    note(c, "edge mode: " + mode);
                    speaker.say(mode);
                }
            }
            case 'e' -> {
                note(c, "device error");
                speaker.say("Device error");
            }
            default -> note(c, "unknown command");
        }
        log.add(c);
    }

    /** Movement reports received since the last selection. */
    public int dragReports() {
        return dragReports;
    }

    /** The number of commands received so far: a mark to wait from. */
    public int mark() {
        return log.size();
    }

    /**
     * Waits for a command at or after the mark that matches, and returns its place in the
     * order of arrival (so that the next expectation can wait from just after it).
     *
     * @throws TourFailure naming the expectation when none came in time
     */
    public int await(int from, Predicate<HapticCommand> match, String expected, long timeoutMillis)
            throws TourFailure, InterruptedException {
        int index = log.await(from, match, timeoutMillis);
        if (index >= 0) return index;
        List<String> came = new ArrayList<>();
        for (HapticCommand c : log.since(from)) came.add(c.cmd() + " " + c.diagramElementID());
        throw new TourFailure("expected " + expected + " within " + timeoutMillis / 1000 + " s, but "
                + (came.isEmpty() ? "no command came" : "only these came: " + String.join(", ", came)));
    }

    /** Whether a matching command has come at or after the mark. */
    public boolean seen(int from, Predicate<HapticCommand> match) {
        return log.seen(from, match);
    }

    public HapticCommand command(int index) {
        return log.get(index);
    }

    /** A matcher for a command code about one element. */
    public static Predicate<HapticCommand> is(char cmd, int id) {
        return c -> c.cmd() == cmd && c.diagramElementID() == id;
    }

    private void note(HapticCommand c, String meaning) {
        transcript.add(Transcript.COMMAND, c.cmd() + " " + c.diagramElementID() + ": " + meaning);
    }

    private String name(int id) {
        Node n = diagram.node(id);
        if (n != null) return n.name;
        Edge e = diagram.edge(id);
        return e != null ? e.name : "Nothing";
    }

    private String position(int id) {
        synchronized (haptics) {
            Node n = diagram.node(id);
            if (n != null) return String.format("%.0f, %.0f", n.x, n.y);
            Edge e = diagram.edge(id);
            if (e != null && e.size > 0) return String.format("%.0f, %.0f (first point)", e.xs[0], e.ys[0]);
            return "nowhere";
        }
    }
}
