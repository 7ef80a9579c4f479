package veltra.demo;

import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.TimeUnit;

import veltra.haptics.Edge;
import veltra.haptics.Node;

/**
 * A picture of each step, drawn by gnuplot from the recorder's {@code feel.csv}: above, the
 * device's path over the diagram, coloured by the size of the force, with the touches
 * (circles) and the other commands (crosses, labelled) marked; below, the force over time.
 * The diagram is drawn as it was when the step began. The colours run from no force to the
 * most the device gives, so that the strongest forces of each device stand apart.
 */
final class FeelPlots {
    private static final long GNUPLOT_TIMEOUT_SECONDS = 20;

    private record Step(int number, String title, String edges, String nodes) {
    }

    private final List<Step> steps = new ArrayList<>();
    private final int width, height;
    private final double maxForce;

    /** maxForce: the most the device gives, in newtons, the top of the colour scale. */
    FeelPlots(int width, int height, double maxForce) {
        this.width = width;
        this.height = height;
        this.maxForce = maxForce;
    }

    /**
     * Notes a step and the diagram as it is now; call it with the diagram's monitor held. The
     * diagram goes in comma separated, like the CSV: gnuplot reads all data with one separator.
     */
    void step(int number, String title, List<Node> nodes, List<Edge> edges) {
        StringBuilder e = new StringBuilder();
        for (Edge edge : edges) {
            for (int i = 0; i < edge.size; i++) {
                for (int j = i; j < edge.size; j++) {
                    if (!edge.adjMatrix[i].get(j)) continue;
                    e.append(String.format(Locale.ROOT, "%.1f,%.1f%n%.1f,%.1f%n%n", edge.xs[i], edge.ys[i],
                            edge.xs[j], edge.ys[j]));
                }
            }
        }
        StringBuilder n = new StringBuilder();
        for (Node node : nodes) n.append(String.format(Locale.ROOT, "%.1f,%.1f,\"%s\"%n", node.x, node.y, quoted(node.name)));
        steps.add(new Step(number, title, e.toString(), n.toString()));
    }

    /**
     * Draws one PNG per step next to the CSV and returns the files written. When gnuplot is
     * missing or fails, says so on standard error and returns what was drawn.
     */
    List<Path> draw(Path csv) throws InterruptedException {
        List<Path> drawn = new ArrayList<>();
        for (Step s : steps) {
            Path png = csv.resolveSibling(String.format("plot-%02d-%s.png", s.number, slug(s.title)));
            try {
                Files.deleteIfExists(png);
                if (run(script(s, csv.getFileName().toString(), png.getFileName().toString()), csv.getParent())
                        && Files.size(png) > 0) drawn.add(png);
                else System.err.println("Plot of step " + s.number + " not drawn: gnuplot failed");
            } catch (IOException e) {
                System.err.println("Plots not drawn: gnuplot could not be run (" + e.getMessage()
                        + "); Debian's gnuplot-nox has it");
                break;
            }
        }
        return drawn;
    }

    private String script(Step s, String csv, String png) {
        String inStep = "($2==" + s.number + " ? %s : 1/0)";
        String touch = "(strcol(12)[1:1] eq \"s\" || strcol(12)[1:1] eq \"t\")";
        String other = "(strcol(12) ne \"\" && !" + touch + ")";
        return String.join("\n",
                "set terminal pngcairo size 800,860 font \"Sans,9\"",
                "set output \"" + png + "\"",
                "set datafile separator \",\"",
                "$edges << EOD", s.edges, "EOD",
                "$nodes << EOD", s.nodes, "EOD",
                "set multiplot title \"" + quoted(s.number + ". " + s.title) + "\"",
                // The path over the diagram, y down as in the window.
                "set origin 0,0.3", "set size 1,0.68",
                "set xrange [0:" + width + "]", "set yrange [" + height + ":0]", "set size ratio -1",
                // gnuplot spreads the palette's positions over the cbrange.
                "set palette defined (0 \"#3050ff\", 0.8 \"#20b040\", 1.8 \"#f0a000\", 3.3 \"#e00000\")",
                String.format(Locale.ROOT, "set cbrange [0:%.2f]", maxForce), "set cblabel \"force (N)\"",
                "set key top left opaque",
                "plot $edges with lines lc rgb \"#e08080\" lw 1 title \"edges\", \\",
                "  $nodes using 1:2 with points pt 7 ps 1.6 lc rgb \"#a0a0a0\" title \"nodes\", \\",
                "  $nodes using 1:2:3 with labels offset 0,-1.3 notitle, \\",
                "  \"" + csv + "\" every ::1 using " + String.format(inStep, "$3") + ":4:10 with lines lw 2 lc palette title \"device\", \\",
                "  \"\" every ::1 using (" + touch + " ? " + String.format(inStep, "$3") + " : 1/0):4:12 with labels point pt 6 ps 2 tc rgb \"black\" offset 1,-1 title \"touches\", \\",
                "  \"\" every ::1 using (" + other + " ? " + String.format(inStep, "$3") + " : 1/0):4:12 with labels point pt 2 ps 1.5 offset 1,1 tc rgb \"#600060\" title \"commands\"",
                // The force over time.
                "set origin 0,0", "set size 1,0.3", "set size noratio",
                "set autoscale x", "set yrange [0:*]", "unset colorbox", "set key top right",
                "set xlabel \"time since the tour began (s)\"", "set ylabel \"force (N)\"",
                "plot \"" + csv + "\" every ::1 using " + String.format(inStep, "$1") + ":10 with lines lw 2 lc rgb \"#303030\" title \"force\", \\",
                "  \"\" every ::1 using (" + touch + " ? " + String.format(inStep, "$1") + " : 1/0):10 with points pt 6 ps 1.5 lc rgb \"black\" title \"touches\"",
                "unset multiplot", "");
    }

    private static boolean run(String script, Path dir) throws IOException, InterruptedException {
        Process p = new ProcessBuilder("gnuplot").directory(dir.toFile()).redirectErrorStream(true)
                .redirectOutput(ProcessBuilder.Redirect.DISCARD).start();
        try (OutputStream in = p.getOutputStream()) {
            in.write(script.getBytes(StandardCharsets.UTF_8));
        }
        if (!p.waitFor(GNUPLOT_TIMEOUT_SECONDS, TimeUnit.SECONDS)) {
            p.destroyForcibly();
            return false;
        }
        return p.exitValue() == 0;
    }

    private static String quoted(String text) {
        return text.replace("\\", "\\\\").replace("\"", "\\\"");
    }

    static String slug(String title) {
        return title.toLowerCase(Locale.ROOT).replaceAll("[^a-z0-9]+", "-").replaceAll("^-|-$", "");
    }
}
