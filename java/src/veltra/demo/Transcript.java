package veltra.demo;

import java.io.IOException;
import java.io.PrintWriter;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * What happened during the tour, in plain words, one line per event: the time since the
 * tour began, what kind of event it was, and what happened.
 *
 * <pre>
 *    3.52 s  user     moves onto node "Catalogue"
 *    3.57 s  command  t 2: touching node "Catalogue"
 *    3.57 s  speech   "Catalogue"
 *    4.10 s  feel     0.31 N
 * </pre>
 *
 * Each line goes to standard output at once and to the file, so a tour that stops half-way
 * still leaves what it did.
 */
public final class Transcript implements AutoCloseable {
    public static final String STEP = "step";
    public static final String USER = "user";
    public static final String FEEL = "feel";
    public static final String COMMAND = "command";
    public static final String SPEECH = "speech";
    public static final String EDITOR = "editor";
    public static final String FILE = "file";

    private final long start = System.nanoTime();
    private final PrintWriter file;
    private final Path path;

    public Transcript(Path path) throws IOException {
        this.path = path;
        Files.createDirectories(path.toAbsolutePath().getParent());
        this.file = new PrintWriter(Files.newBufferedWriter(path, StandardCharsets.UTF_8));
    }

    public Path path() {
        return path;
    }

    /** Seconds since the tour began. */
    public double seconds() {
        return (System.nanoTime() - start) / 1e9;
    }

    /** A line without a time, such as the heading. */
    public synchronized void heading(String text) {
        System.out.println(text);
        file.println(text);
        file.flush();
    }

    public synchronized void add(String kind, String text) {
        String line = String.format("%7.2f s  %-8s %s", seconds(), kind, text);
        System.out.println(line);
        file.println(line);
        file.flush();
    }

    public void step(String text) {
        add(STEP, text);
    }

    public void user(String text) {
        add(USER, text);
    }

    public void feel(String text) {
        add(FEEL, text);
    }

    @Override
    public synchronized void close() {
        file.close();
    }
}
