package veltra.bench.frame;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import javax.imageio.ImageIO;

/**
 * Frames per second of both libraries on generated diagrams, and Pellmoor's drawing time
 * a frame (DiagramView::draw, from its probe build), beside an older commit built from
 * the same tree by scripts/build-baseline.sh (variant "probed"), as before/after ratios
 * from one run. Each case runs in a JVM of its own, alternately on the old and the
 * current build, twice each; the better of the two runs counts, the one less disturbed
 * by whatever else the machine runs. Every run ends with a picture of its window, the
 * hand having rested in the middle of it, into the folder that the system property
 * veltra.bench.pictures names; the last pictures of the two builds are compared pixel by
 * pixel. Arguments: the old commit (default main), seconds to measure each run (default 4).
 */
public final class DrawingBench {
    private static final int WIDTH = 800;
    private static final int HEIGHT = 600;
    private static final int ROUNDS = 2;
    private static final Object[][] CASES = {
        {"omni", 100, 150}, {"omni", 1000, 1000},
        {"falcon", 100, 150}, {"falcon", 1000, 1000}, {"falcon", 3000, 3000}, {"falcon", 10000, 10000},
    };

    public static void main(String[] args) throws Exception {
        String rev = args.length > 0 ? args[0] : "main";
        String seconds = args.length > 1 ? args[1] : "4";
        Path source = Path.of(System.getProperty("veltra.source"));
        Path baseline = BaselineBuild.probed(source, rev);
        System.out.printf("Drawing benchmark, %d x %d window, DISPLAY=%s; before: %s (%s)%n", WIDTH, HEIGHT,
                System.getenv("DISPLAY"), rev, baseline);
        Path pictures = Path.of(System.getProperty("veltra.bench.pictures"));
        Files.createDirectories(pictures);
        System.out.printf("%-7s %13s  %-27s %-27s  %s%n", "", "", "frames/s before  after  ratio", "draw ms before  after  ratio",
                "pictures");
        for (Object[] c : CASES) {
            String library = (String) c[0];
            int nodes = (Integer) c[1], edges = (Integer) c[2];
            Map<String, Double> before = null, after = null;
            String name = library + "-" + nodes + "-" + edges;
            Path beforePicture = pictures.resolve(name + "-before.png"), afterPicture = pictures.resolve(name + "-after.png");
            for (int round = 0; round < ROUNDS; round++) {
                before = better(before, runChild(library, nodes, edges, seconds, baseline, beforePicture));
                after = better(after, runChild(library, nodes, edges, seconds, null, afterPicture));
            }
            System.out.printf("%-7s %6d/%-6d  %s  %-27s  %s%n", library, nodes, edges, columns(before, after, "fps"),
                    library.equals("omni") ? columns(before, after, "drawMs") : "(no drawing probe)",
                    comparePictures(beforePicture, afterPicture));
        }
    }

    private static String columns(Map<String, Double> before, Map<String, Double> after, String key) {
        Double b = before == null ? null : before.get(key), a = after == null ? null : after.get(key);
        if (b == null || a == null) return String.format("%-27s", "failed");
        return String.format("%14.2f %6.2f %6.2f", b, a, a / b);
    }

    /** "identical", or how many pixels differ. */
    private static String comparePictures(Path before, Path after) throws IOException {
        if (!Files.exists(before) || !Files.exists(after)) return "missing";
        BufferedImage b = ImageIO.read(before.toFile()), a = ImageIO.read(after.toFile());
        if (b.getWidth() != a.getWidth() || b.getHeight() != a.getHeight())
            return String.format("sizes differ: %dx%d, %dx%d", b.getWidth(), b.getHeight(), a.getWidth(), a.getHeight());
        long differing = 0;
        for (int y = 0; y < b.getHeight(); y++)
            for (int x = 0; x < b.getWidth(); x++)
                if (b.getRGB(x, y) != a.getRGB(x, y)) differing++;
        return differing == 0 ? "identical" : differing + " pixels differ";
    }

    private static Map<String, Double> better(Map<String, Double> kept, Map<String, Double> run) {
        if (run == null) return kept;
        if (kept == null || run.get("fps") > kept.get("fps")) return run;
        return kept;
    }


    /** A run on the baseline build when it is given, else on the current one; null when the run failed. */
    private static Map<String, Double> runChild(String library, int nodes, int edges, String seconds, Path baseline,
            Path picture) throws IOException, InterruptedException {
        String libraryPath = System.getProperty("veltra.lib");
        String classpath = System.getProperty("veltra.classpath");
        if (baseline != null) {
            libraryPath = baseline.resolve("probe-lib") + File.pathSeparator + baseline.resolve("lib");
            classpath = baseline.resolve("java/veltra.jar") + File.pathSeparator + baseline.resolve("java/veltra-tests.jar")
                    + File.pathSeparator + System.getProperty("veltra.benchJar");
        }
        String main = library.equals("omni") ? FrameRun.class.getName() : FalconFrameRun.class.getName();
        String java = System.getProperty("java.home") + File.separator + "bin" + File.separator + "java";
        Files.deleteIfExists(picture);
        List<String> command = new ArrayList<>(List.of(java, "-Djava.library.path=" + libraryPath,
                "-Dveltra.bench.picture=" + picture, "-cp", classpath, main,
                Integer.toString(nodes), Integer.toString(edges), Integer.toString(WIDTH), Integer.toString(HEIGHT),
                seconds));
        ProcessBuilder pb = new ProcessBuilder(command);
        pb.redirectError(ProcessBuilder.Redirect.INHERIT);
        Process p = pb.start();
        String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        if (p.waitFor() != 0) return null;
        Map<String, Double> values = new LinkedHashMap<>();
        for (String line : out.split("\n")) {
            int eq = line.indexOf('=');
            if (eq <= 0) continue;
            try {
                values.put(line.substring(0, eq), Double.parseDouble(line.substring(eq + 1).trim()));
            } catch (NumberFormatException notANumber) {
                // the renderer's name
            }
        }
        return values.containsKey("fps") ? values : null;
    }
}
