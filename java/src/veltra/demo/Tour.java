package veltra.demo;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.function.Predicate;

import veltra.haptics.CommandHandler;
import veltra.haptics.Edge;
import veltra.haptics.HapticCommand;
import veltra.haptics.HapticListenerThread;
import veltra.haptics.Haptics;
import veltra.haptics.Node;
import veltra.haptics.Pellmoor;
import veltra.haptics.Tarnwell;
import veltra.sim.FalconSimulator;
import veltra.sim.OmniSimulator;

/**
 * The system as a blind user meets it, in a short tour: a scripted user explores a small
 * class diagram with a simulated device (the Phantom Omni, or the Novint Falcon with
 * --falcon) while an editor-like host speaks what is touched, pulls the user to a named
 * class, lets the user carry a class elsewhere, and answers an inspection and a change
 * of the edge mode. Everything that happens goes into a transcript; screenshots of the
 * window and, without a sound device, a recording of the speech go next to it.
 *
 * <p>Each step waits for the command the library should send and stops the tour with a
 * message naming the step when it does not come. Exit status: 0 when the tour went as
 * scripted, 1 when it did not, 2 for a wrong command line.
 */
public final class Tour {
    static final long STEP_TIMEOUT_MILLIS = 10_000;
    static final long SPEECH_TIMEOUT_MILLIS = 20_000;

    private final TourOptions options;
    private final SampleDiagram diagram = new SampleDiagram();
    private final List<Path> pictures = new ArrayList<>();
    private Transcript transcript;
    private Speaker speaker;
    private Haptics haptics;
    private HapticListenerThread listener;
    private TourEditor editor;
    private ScriptedUser user;
    private Screenshot camera;
    private FeelRecorder recorder;
    private final FeelPlots plots;
    private int stepNumber;

    private Tour(TourOptions options) {
        this.options = options;
        plots = new FeelPlots(SampleDiagram.WIDTH, SampleDiagram.HEIGHT,
                options.falcon ? FalconSimulator.MAX_FORCE : OmniSimulator.MAX_FORCE);
    }

    public static void main(String[] args) throws Exception {
        TourOptions options;
        try {
            options = TourOptions.parse(args);
        } catch (IllegalArgumentException e) {
            System.err.println("Tour: " + e.getMessage());
            System.err.println(TourOptions.USAGE);
            System.exit(2);
            return;
        }
        int status;
        try {
            status = TourLauncher.environmentReady(options)
                    ? new Tour(options).run()
                    : TourLauncher.runInChild(options, args);
        } catch (TourFailure e) {
            System.err.println("Tour failed: " + e.getMessage());
            status = 1;
        }
        System.exit(status);
    }

    /** One step of the script. */
    private interface Step {
        void run() throws Exception;
    }

    private int run() throws Exception {
        TourFolder.prepare(options.out);
        transcript = new Transcript(options.out.resolve("transcript.txt"));
        String device = options.falcon ? "Novint Falcon" : "Phantom Omni";
        transcript.heading("Veltra tour: the \"" + SampleDiagram.TITLE + "\" class diagram (" + diagram.nodes.size()
                + " nodes, " + diagram.edges.size() + " edges) on the simulated " + device);
        transcript.heading("speech: " + (options.audioFile != null ? options.audioFile : "the sound device"));
        long start = System.nanoTime();
        boolean done = false;
        try {
            startUp();
            if (options.handsOn) handsOn();
            else script();
            done = true;
        } catch (TourFailure e) {
            String where = stepNumber == 0 ? "while starting" : "in step " + stepNumber;
            transcript.add(Transcript.STEP, "FAILED " + where + ": " + e.getMessage());
            System.err.println("Tour failed " + where + ": " + e.getMessage());
        } finally {
            closeDown();
        }
        double seconds = (System.nanoTime() - start) / 1e9;
        if (done) transcript.add(Transcript.STEP, String.format("Tour finished %s in %.1f s",
                options.handsOn ? "by hand" : "as scripted", seconds));
        List<Path> drawn = recorder == null ? List.of() : plots.draw(feelCsv());
        for (Path p : drawn) transcript.add(Transcript.FILE, "plot " + p.getFileName());
        transcript.close();
        System.out.println();
        System.out.println("Transcript:  " + transcript.path());
        for (Path p : pictures) System.out.println("Screenshot:  " + p);
        if (recorder != null) System.out.println("Samples:     " + feelCsv());
        for (Path p : drawn) System.out.println("Plot:        " + p);
        if (options.audioFile != null) System.out.println("Speech:      " + options.audioFile);
        return done ? 0 : 1;
    }

    private void startUp() throws Exception {
        speaker = new Speaker(transcript);
        if (!speaker.start()) throw new TourFailure("the speech library could not start its voice");

        CommandHandler editing;
        if (options.falcon) {
            // On the real HAPI the simulated Falcon registers itself with HAPI as this loads it.
            FalconSimulator.isRunning();
            Tarnwell falcon = new Tarnwell();
            haptics = falcon;
            editing = new FalconEditorHandler(falcon, true);
            user = new FalconUser(SampleDiagram.WIDTH, SampleDiagram.HEIGHT);
        } else {
            Pellmoor omni = new Pellmoor();
            haptics = omni;
            editing = new EditorHandler(omni, true);
            user = new OmniUser(SampleDiagram.WIDTH, SampleDiagram.HEIGHT);
        }
        editor = new TourEditor(haptics, diagram, editing, speaker, transcript, user::edgeModeName);
        // The recorder sees each command before the editor acts on it.
        listener = new HapticListenerThread(c -> {
            FeelRecorder r = recorder;
            if (r != null) r.command(c);
            editor.handle(c);
        });
        listener.startListening();
        haptics.setListener(listener);
        if (!haptics.start(SampleDiagram.WIDTH, SampleDiagram.HEIGHT))
            throw new TourFailure("the simulated " + (options.falcon ? "Falcon" : "Omni") + " could not be initialised");
        camera = new Screenshot(user.windowTitle(), SampleDiagram.WIDTH, SampleDiagram.HEIGHT, options.out);
        FeelRecorder r = new FeelRecorder(feelCsv(), transcript, user);
        r.start();
        recorder = r;
        transcript.user("holds the device where it starts; the editor opens the diagram");
        if (haptics instanceof Tarnwell falcon) diagram.addTo(falcon);
        else diagram.addTo((Pellmoor) haptics);
    }

    private Path feelCsv() {
        return options.out.resolve("feel.csv");
    }

    /** A person explores the diagram with the mouse until Enter, or until the library stops. */
    private void handsOn() throws Exception {
        step("Hands on", () -> {
            transcript.user("explores the diagram with the mouse");
            System.out.println();
            System.out.println(handsOnHelp());
            System.out.println();
            Thread enter = new Thread(() -> {
                try {
                    while (System.in.read() != '\n') { }
                } catch (java.io.IOException e) {
                    // standard input closed: the same as Enter
                }
            }, "hands-on end");
            enter.setDaemon(true);
            enter.start();
            while (enter.isAlive() && haptics.isRunning()) enter.join(100);
            transcript.user("ends the exploration");
        });
    }

    private String handsOnHelp() {
        String buttons = options.falcon
                ? String.join("\n",
                        "  left button or key 1   grip button 1: select, and pick up or drop what the editor picks up",
                        "  right button or key 2  grip button 2: inspect what is touched (key 4, button 8, too)",
                        "  middle button or key 3 grip button 4: soft or firm edges")
                : String.join("\n",
                        "  left button or key 1   stylus button 1: select, drop; twice quickly (within 0.2 s): inspect",
                        "  right button or key 2  stylus button 2: strong or light edges");
        return String.join("\n",
                "Hands on: move the mouse over the window \"" + user.windowTitle() + "\" to move the simulated "
                        + (options.falcon ? "Falcon" : "Omni") + " over the diagram.",
                "  mouse wheel, Page Up / Page Down   lift the hand towards you / push it into the diagram; Home: back on it",
                buttons,
                "The green ring is the proxy, where the hand rests on what it touches; the green cross is where the device is;",
                "the yellow arrow is the force on the hand (40 pixels a newton).",
                "Press Enter here to end.");
    }

    private void script() throws Exception {
        SampleDiagram d = diagram;
        int[] nearCatalogue = new int[1];

        step("Touch an edge, then a node", () -> {
            transcript.user("puts the hand on the middle of edge \"Library to Catalogue\"");
            int mark = editor.mark();
            user.placeAt(280, 160);
            expect(mark, TourEditor.is('t', d.libraryCatalogue.diagramId), "the touch of edge \"Library to Catalogue\"");
            user.settle();
            transcript.user("moves along it towards node \"Catalogue\"");
            mark = editor.mark();
            nearCatalogue[0] = mark;
            user.glide(shortOf(d.catalogue, 28));
            transcript.feel(String.format("%.2f N towards node \"Catalogue\", 28 pixels before it",
                    forceTowards(d.catalogue)));
            user.glide(at(d.catalogue));
            expect(mark, TourEditor.is('t', d.catalogue.diagramId), "the touch of node \"Catalogue\"");
            shot("01-catalogue-touched");
        });

        step("Slide along an edge", () -> {
            transcript.user("slides along edge \"Catalogue to Book\", round its bend, to node \"Book\"");
            user.glide(bend(d.catalogueBook, 0), at(d.book));
            // The Omni announces the edge a node rests on once the device is a little way off
            // the node, which may be on the way in to Catalogue as well as on the way out.
            int onEdge = expect(nearCatalogue[0], TourEditor.is('t', d.catalogueBook.diagramId),
                    "the touch of edge \"Catalogue to Book\"");
            expect(onEdge + 1, TourEditor.is('t', d.book.diagramId), "the touch of node \"Book\" after the edge");
        });

        step("Pulled to a named node", () -> {
            transcript.user("asks the editor to find class \"Member\"");
            transcript.add(Transcript.EDITOR, "asks the library to pull the device to node \"Member\"");
            speaker.say("Finding Member");
            int mark = editor.mark();
            attract(d.member);
            transcript.user("lets the device lead the hand");
            double strongest = user.yieldToPull(() -> editor.seen(mark, TourEditor.is('t', d.member.diagramId)),
                    STEP_TIMEOUT_MILLIS);
            transcript.feel(String.format("a pull of up to %.1f N led the hand to node \"Member\"", strongest));
            if (!ScriptedUser.await(() -> !user.feelsPull(), STEP_TIMEOUT_MILLIS))
                throw new TourFailure("the pull went on after the hand reached node \"Member\"");
            transcript.feel("the pull lets go on arrival");
            shot("02-pulled-to-member");
        });

        step("Select and pick up", () -> {
            transcript.user("clicks on node \"Member\"");
            int mark = editor.mark();
            user.click();
            expect(mark, TourEditor.is('c', d.member.diagramId), "the selection of node \"Member\"");
            if (!ScriptedUser.await(user::feelsPull, STEP_TIMEOUT_MILLIS))
                throw new TourFailure("no spring took hold of the hand after the editor asked for the pick-up");
            transcript.feel("a spring takes hold: the device carries node \"Member\"");
        });

        double[] dropAt = {740, 540};
        step("Carry and drop", () -> {
            transcript.user(String.format("carries node \"Member\" to %.0f, %.0f", dropAt[0], dropAt[1]));
            int mark = editor.mark();
            user.glide(dropAt);
            double[] f = user.force();
            transcript.feel(String.format("the spring pulls back to where the carry began with %.1f N",
                    Math.hypot(f[0], f[1])));
            expect(mark, c -> c.cmd() == 'g' && c.diagramElementID() == 3, "a report of movement while carrying");
            shot("03-carrying-member");
            transcript.user("clicks to drop it");
            int dropMark = editor.mark();
            user.click();
            expect(dropMark, TourEditor.is('m', d.member.diagramId), "the drop of node \"Member\"");
            transcript.add(Transcript.EDITOR, editor.dragReports() + " movement reports (g 3) came during the carry");
            double[] now;
            synchronized (haptics) {
                now = at(d.member);
            }
            if (Math.hypot(now[0] - dropAt[0], now[1] - dropAt[1]) > 8)
                throw new TourFailure(String.format("node \"Member\" went to %.0f, %.0f instead of %.0f, %.0f",
                        now[0], now[1], dropAt[0], dropAt[1]));
            expect(dropMark, TourEditor.is('t', d.member.diagramId), "the touch of node \"Member\" at its new place");
            shot("04-member-dropped");
        });

        step("Inspect", () -> {
            transcript.user(user.inspectWords() + " on node \"Member\"");
            int mark = editor.mark();
            user.inspect();
            expect(mark, TourEditor.is('i', d.member.diagramId), "the inspection of node \"Member\"");
        });

        step("Toggle the edge mode", () -> {
            Edge e = d.memberLoan;
            double offset = user.besideEdgePixels();
            double[] spot = beside(e, offset);
            transcript.user(String.format("rests %.0f pixels beside the middle of edge \"%s\"", offset, e.name));
            user.glide(spot);
            double[] back = towardsEdge(e, spot);
            transcript.feel(String.format("%.2f N across the edge", user.forceAlong(back[0], back[1])));
            transcript.user("presses the edge-mode button");
            int mark = editor.mark();
            user.toggleEdgeMode();
            expect(mark, c -> c.cmd() == 'g' && (c.diagramElementID() == 0 || c.diagramElementID() == 1),
                    "the new edge mode");
            user.settle();
            transcript.feel(String.format("%.2f N across the edge at the same place", user.forceAlong(back[0], back[1])));
        });
    }

    /** Waits for the command and returns its place, for an expectation that must follow it. */
    private int expect(int from, Predicate<HapticCommand> match, String what)
            throws TourFailure, InterruptedException {
        return editor.await(from, match, what, STEP_TIMEOUT_MILLIS);
    }

    private void attract(Node n) {
        if (haptics instanceof Tarnwell falcon) falcon.attractTo(n.hapticId);
        else ((Pellmoor) haptics).attractTo(n.hapticId);
    }

    private void shot(String name) throws Exception {
        Path p = camera.take(name);
        pictures.add(p);
        transcript.add(Transcript.FILE, "screenshot " + p.getFileName());
    }

    private static double[] at(Node n) {
        return new double[] {n.x, n.y};
    }

    private static double[] bend(Edge e, int i) {
        return new double[] {e.xs[i], e.ys[i]};
    }

    /** The place the given number of pixels before the node, on the way from where the hand is. */
    private double[] shortOf(Node n, double pixels) {
        double[] p = user.position();
        double dx = p[0] - n.x, dy = p[1] - n.y, len = Math.hypot(dx, dy);
        return new double[] {n.x + dx / len * pixels, n.y + dy / len * pixels};
    }

    private double forceTowards(Node n) {
        double[] p = user.position();
        return user.forceAlong(n.x - p[0], n.y - p[1]);
    }

    /**
     * A place the given number of pixels beside the middle of a straight edge, on its left
     * when going from its first end to its second (with y down), or on its right for a
     * negative distance.
     */
    private static double[] beside(Edge e, double pixels) {
        double[] a = {e.xs[e.nodeStart], e.ys[e.nodeStart]}, b = {e.xs[e.nodeStart + 1], e.ys[e.nodeStart + 1]};
        double dx = b[0] - a[0], dy = b[1] - a[1], len = Math.hypot(dx, dy);
        return new double[] {(a[0] + b[0]) / 2 + dy / len * pixels, (a[1] + b[1]) / 2 - dx / len * pixels};
    }

    /** The direction from a place beside a straight edge back onto it. */
    private static double[] towardsEdge(Edge e, double[] spot) {
        double[] a = {e.xs[e.nodeStart], e.ys[e.nodeStart]}, b = {e.xs[e.nodeStart + 1], e.ys[e.nodeStart + 1]};
        return new double[] {(a[0] + b[0]) / 2 - spot[0], (a[1] + b[1]) / 2 - spot[1]};
    }

    private void step(String title, Step body) throws Exception {
        stepNumber++;
        synchronized (haptics) {
            plots.step(stepNumber, title, haptics.currentNodes, haptics.currentEdges);
        }
        recorder.step(stepNumber);
        transcript.step(stepNumber + ". " + title);
        try {
            body.run();
        } catch (TourFailure e) {
            throw new TourFailure(title + ": " + e.getMessage());
        }
        if (!speaker.awaitSilence(SPEECH_TIMEOUT_MILLIS))
            throw new TourFailure(title + ": the editor was still speaking after " + SPEECH_TIMEOUT_MILLIS / 1000 + " s");
    }

    private void closeDown() throws InterruptedException {
        if (recorder != null) recorder.close();
        if (haptics != null && haptics.isRunning()) haptics.shutdown();
        if (listener != null) listener.stopListening();
        if (speaker != null) speaker.close();
    }
}
