package veltra.bench.frame;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * Frames per second of Pellmoor on generated diagrams, each size in a JVM of its own (the
 * library runs once per process). Prints per diagram: the whole frame rate and the share
 * of it spent in DiagramView::draw (GL calls and the diagram reads it makes; the software
 * renderer rasterises mostly at the buffer swap, which is outside), then the share of the
 * haptic frame (HapticScene::renderFrame) and, within it, of the simulator (its shape
 * capture in hlBeginShape/hlEndShape and its proxy resolution in hlEndFrame), with the
 * stylus resting in the middle of the diagram.
 * Then one edge of 5,000 points, on Pellmoor and on Tarnwell (see LongEdgeRun).
 * Arguments: seconds to measure each size (default 5).
 */
public final class FrameBench {
    private static final int WIDTH = 800;
    private static final int HEIGHT = 600;
    private static final int[][] SIZES = {{0, 0}, {100, 150}, {1000, 1000}};

    public static void main(String[] args) throws Exception {
        String seconds = args.length > 0 ? args[0] : "5";
        System.out.printf("Pellmoor frame benchmark, %d x %d window, DISPLAY=%s%n", WIDTH, HEIGHT, System.getenv("DISPLAY"));
        for (int[] size : SIZES) {
            Map<String, String> r = runChild(size[0], size[1], seconds);
            if (r.containsKey("error") || !r.containsKey("fps")) {
                System.out.printf("%5d nodes %5d edges: failed %s%n", size[0], size[1], r);
                continue;
            }
            System.out.printf("%5d nodes %5d edges: %7s frames/s  (%s ms a frame, of which draw %s ms)  [%s]%n",
                    size[0], size[1], r.get("fps"), r.get("frameMs"), r.get("drawMs"), r.get("renderer"));
            double frameMs = Double.parseDouble(r.get("frameMs"));
            System.out.printf("%25s haptic frame %s ms (%.0f%%); in the simulator: shape capture %s ms (%.0f%%),"
                    + " proxy resolution %s ms (%.0f%%)%n", "", r.get("hapticMs"), percentOf(r.get("hapticMs"), frameMs),
                    r.get("captureMs"), percentOf(r.get("captureMs"), frameMs),
                    r.get("proxyMs"), percentOf(r.get("proxyMs"), frameMs));
        }
        for (String library : new String[] {"omni", "falcon"}) {
            Map<String, String> r = runChild(LongEdgeRun.class, library, Integer.toString(WIDTH), Integer.toString(HEIGHT),
                    seconds);
            if (r.containsKey("error") || !r.containsKey("frameMs")) {
                System.out.printf("%-6s one edge of %d points: failed %s%n", library, LongEdgeRun.POINTS, r);
                continue;
            }
            System.out.printf("%-6s one edge of %d points: %s ms a frame%s%n", library, LongEdgeRun.POINTS,
                    r.get("frameMs"), r.containsKey("rebuildFrameMs")
                            ? ", " + r.get("rebuildFrameMs") + " ms a frame that rebuilds the scene" : "");
        }
    }

    private static double percentOf(String ms, double frameMs) {
        return 100 * Double.parseDouble(ms) / frameMs;
    }

    private static Map<String, String> runChild(int nodes, int edges, String seconds) throws IOException, InterruptedException {
        return runChild(FrameRun.class, Integer.toString(nodes), Integer.toString(edges), Integer.toString(WIDTH),
                Integer.toString(HEIGHT), seconds);
    }

    private static Map<String, String> runChild(Class<?> main, String... args) throws IOException, InterruptedException {
        String java = System.getProperty("java.home") + File.separator + "bin" + File.separator + "java";
        List<String> command = new java.util.ArrayList<>(List.of(java, "-Djava.library.path=" + System.getProperty("veltra.lib"),
                "-cp", System.getProperty("veltra.classpath"), main.getName()));
        command.addAll(List.of(args));
        ProcessBuilder pb = new ProcessBuilder(command);
        pb.redirectError(ProcessBuilder.Redirect.INHERIT);
        Process p = pb.start();
        String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        p.waitFor();
        Map<String, String> values = new LinkedHashMap<>();
        for (String line : List.of(out.split("\n"))) {
            int eq = line.indexOf('=');
            if (eq > 0) values.put(line.substring(0, eq), line.substring(eq + 1).trim());
        }
        if (p.exitValue() != 0) values.put("error", "exit " + p.exitValue());
        return values;
    }
}
