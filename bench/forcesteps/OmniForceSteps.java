package veltra.bench.forcesteps;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The Omni's force steps with the hand held still, event by event: the largest change of
 * the output force between two consecutive servo steps (N) and the time from the first
 * change to the last (ms), on a baseline build and on this one, side by side. Each group of
 * events is one run of veltra.tests.omni.ForceStepsScenario in a JVM of its own, on the
 * simulated Omni.
 *
 * <p>Arguments: the baseline's build directory, this build's directory, the tests' jar.
 */
public final class OmniForceSteps {
    private record Row(String group, String event, String label) {
    }

    private static final List<Row> ROWS = List.of(
            new Row("start", "runStart", "start of a run"),
            new Row("attraction", "attractionStart", "attraction starts, target 60 mm away"),
            new Row("slowFrames", "slowAttraction", "attraction starts, frames 50 ms apart"),
            new Row("attraction", "arrival", "attraction ends on arrival"),
            new Row("attraction", "targetRemoved", "the editor removes the attraction's target"),
            new Row("pickUp", "pickUpStart", "pick-up spring starts, hand 2 mm off the node"),
            new Row("pickUp", "drop", "drop 40 mm away (the editor then moves the element)"),
            new Row("pickUp", "carriedRemoved", "the editor removes the carried element, spring stretched 40 mm"),
            new Row("edges", "edgeSoft", "edge mode firm -> soft, hand 2 mm off an edge"),
            new Row("edges", "edgeFirm", "edge mode soft -> firm, hand 2 mm off an edge"),
            new Row("edges", "edgeRemoved", "the editor removes the edge under the hand"),
            new Row("edges", "unchangedRebuild", "a rebuild whose geometry under the hand is unchanged"),
            new Row("edges", "edgeRemovedPressedOff", "(shape) the editor removes the edge, hand pressed 2 mm off it"),
            new Row("edges", "edgeSoftFartherOff", "(shape) edge mode firm -> soft, hand pressed 5 mm off the edge"));

    public static void main(String[] args) throws Exception {
        if (args.length != 3) {
            System.err.println("usage: OmniForceSteps BASELINE_BUILD_DIR BUILD_DIR TESTS_JAR");
            System.exit(2);
        }
        String testsJar = args[2];
        Map<String, Map<String, String>> before = new HashMap<>(), after = new HashMap<>();
        for (Row row : ROWS) {
            if (before.containsKey(row.group())) continue;
            before.put(row.group(), run(args[0], testsJar, row.group()));
            after.put(row.group(), run(args[1], testsJar, row.group()));
        }
        System.out.println("Omni (max 3.3 N), hand held still: largest step between two servo steps, settle time");
        System.out.println("baseline " + args[0]);
        System.out.println();
        System.out.println("| event | before: step (N) | before: settle (ms) | after: step (N) | after: settle (ms) | step before/after |");
        System.out.println("|---|---|---|---|---|---|");
        for (Row row : ROWS) {
            Map<String, String> b = before.get(row.group()), a = after.get(row.group());
            double stepBefore = number(b, row.event() + ".step"), stepAfter = number(a, row.event() + ".step");
            System.out.printf("| %s | %.3f | %.0f | %.3f | %.0f | %s |%n", row.label(), stepBefore,
                    number(b, row.event() + ".settleMs"), stepAfter, number(a, row.event() + ".settleMs"),
                    stepAfter > 0.001 ? String.format("%.1f", stepBefore / stepAfter) : "-");
        }
        System.out.println();
        System.out.println("(shape): a step of HL's constraint holding the proxy, not of a force effect.");
    }

    private static double number(Map<String, String> values, String key) {
        String v = values.get(key);
        return v == null ? Double.NaN : Double.parseDouble(v);
    }

    /** One run of the scenario's group on the build in `buildDir`; its key=value lines. */
    private static Map<String, String> run(String buildDir, String testsJar, String group)
            throws IOException, InterruptedException {
        String java = System.getProperty("java.home") + File.separator + "bin" + File.separator + "java";
        ProcessBuilder pb = new ProcessBuilder(java, "-Xcheck:jni",
                "-Djava.library.path=" + buildDir + "/lib",
                "-cp", buildDir + "/java/veltra.jar" + File.pathSeparator + testsJar,
                "veltra.tests.omni.ForceStepsScenario", group);
        pb.redirectErrorStream(true);
        Process p = pb.start();
        p.getOutputStream().close();
        String out = readAll(p.getInputStream());
        int exit = p.waitFor();
        if (exit != 0) throw new IllegalStateException(group + " on " + buildDir + " exited with " + exit + ":\n" + out);
        Map<String, String> values = new HashMap<>();
        for (String line : out.split("\n")) {
            int eq = line.indexOf('=');
            if (eq > 0) values.put(line.substring(0, eq), line.substring(eq + 1).trim());
        }
        return values;
    }

    private static String readAll(InputStream in) throws IOException {
        ByteArrayOutputStream b = new ByteArrayOutputStream();
        in.transferTo(b);
        return b.toString(StandardCharsets.UTF_8);
    }
}
