package veltra.bench.sizes;

import java.io.BufferedReader;
import java.io.File;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;
import veltra.bench.latency.SpokenNameLatencyBench;

/**
 * Both haptics libraries on diagrams of 100/150 to 10,000/10,000 elements, the current
 * build beside an older commit's built from the same tree (scripts/build-baseline.sh, on
 * this tree's simulated platforms): Pellmoor touch -> 't' and touch -> spoken name,
 * Tarnwell touch -> 's', the editor's wait to enter the Haptics monitor while frames run,
 * and frames per second. Each library run is a JVM of its own ({@link OmniRun},
 * {@link FalconRun}); the old and the current build run each case alternately, and the
 * table gives the pooled figures, their ratio, and the ratio of each round alone.
 *
 * <p>Settings, in the environment: VELTRA_BASELINE (the older commit, default the
 * property veltra.baseline.rev), VELTRA_BASELINE_DIR (an already built baseline instead),
 * VELTRA_BENCH_ROUNDS (old and new runs per case, default 2; half as many above
 * 1,000/1,000), VELTRA_BENCH_SIZES (e.g.
 * "100/150 1000/1000"), VELTRA_BENCH_SCALE (every phase k times as long). Needs a DISPLAY.
 */
public final class DiagramSizeBench {
    private static final String[] DEFAULT_SIZES = {"100/150", "1000/1000", "3000/3000", "10000/10000"};
    private static final long CHILD_TIMEOUT_MINUTES = 15;

    /** One row of the table: a figure of one library's runs. */
    private record Case(String library, String title, String key, double quantile) {
    }

    private static final List<Case> CASES = List.of(
            new Case("omni", "Pellmoor touch -> spoken name", "touchToName", 0.5),
            new Case("omni", "Pellmoor touch -> spoken name", "touchToName", 0.95),
            new Case("omni", "Pellmoor touch -> 't'", "touchToT", 0.5),
            new Case("omni", "Pellmoor touch -> 't'", "touchToT", 0.95),
            new Case("falcon", "Tarnwell touch -> 's'", "touchToS", 0.5),
            new Case("falcon", "Tarnwell touch -> 's'", "touchToS", 0.95),
            new Case("omni", "Pellmoor editor's wait for the monitor", "monitorWait", 0.5),
            new Case("omni", "Pellmoor editor's wait for the monitor", "monitorWait", 0.95),
            new Case("falcon", "Tarnwell editor's wait for the monitor", "monitorWait", 0.5),
            new Case("falcon", "Tarnwell editor's wait for the monitor", "monitorWait", 0.95),
            new Case("omni", "Pellmoor frames/s", "fps", -1),
            new Case("falcon", "Tarnwell frames/s", "fps", -1));

    /** Samples of one library run: key -> values. */
    private record Run(Map<String, List<Double>> samples) {
    }

    public static void main(String[] args) throws Exception {
        String baseline = baselineBuild();
        String current = System.getProperty("veltra.current");
        int rounds = Integer.parseInt(env("VELTRA_BENCH_ROUNDS", "2"));
        String[] sizes = env("VELTRA_BENCH_SIZES", String.join(" ", DEFAULT_SIZES)).trim().split("\\s+");
        System.out.printf("Diagram sizes, old %s beside new %s: %d rounds, scale %s, DISPLAY=%s%n", baseline, current,
                rounds, RunFigures.SCALE, System.getenv("DISPLAY"));

        // runs.get(library + size + build) holds one Run per round.
        Map<String, List<Run>> runs = new HashMap<>();
        for (int round = 0; round < rounds; round++) {
            for (String size : sizes) {
                if (round >= roundsOf(size, rounds)) continue;
                for (String library : new String[] {"omni", "falcon"}) {
                    // Old first in even rounds, new first in odd ones: a drift of the machine
                    // does not fall on one build only.
                    String[] order = round % 2 == 0 ? new String[] {"old", "new"} : new String[] {"new", "old"};
                    for (String build : order) {
                        String dir = build.equals("old") ? baseline : current;
                        long started = System.nanoTime();
                        runs.computeIfAbsent(library + size + build, k -> new ArrayList<>())
                                .add(runChild(dir, library, size));
                        System.out.printf("round %d: %s %s %s, %.0f s%n", round + 1, library, size, build,
                                (System.nanoTime() - started) / 1e9);
                    }
                }
            }
        }
        printTable(runs, sizes, rounds);
    }

    private static void printTable(Map<String, List<Run>> runs, String[] sizes, int rounds) {
        System.out.println();
        System.out.printf("%-48s %-12s %9s %9s %8s  %s%n", "case", "diagram", "old", "new", "new/old",
                "new/old of each round");
        for (Case c : CASES) {
            String title = c.title + (c.quantile < 0 ? "" : String.format(" p%.0f ms", 100 * c.quantile));
            for (String size : sizes) {
                List<Run> old = runs.get(c.library + size + "old"), now = runs.get(c.library + size + "new");
                double o = figure(old, c), n = figure(now, c);
                StringBuilder each = new StringBuilder();
                for (int r = 0; r < roundsOf(size, rounds); r++)
                    each.append(String.format(" %.2f", figure(now.subList(r, r + 1), c) / figure(old.subList(r, r + 1), c)));
                System.out.printf("%-48s %-12s %9.2f %9.2f %8.2f %s%n", title, size, o, n, n / o, each);
            }
        }
    }

    /**
     * Above 1,000/1,000 half the rounds (at least one): those sizes show the trend, and a run
     * of Pellmoor there spends most of its time taking the haptic ids, one a frame.
     */
    private static int roundsOf(String size, int rounds) {
        return Integer.parseInt(size.split("/")[0]) > 1000 ? Math.max(1, rounds / 2) : rounds;
    }

    /** The pooled quantile of the runs' samples, or the mean for frames/s (quantile < 0). */
    private static double figure(List<Run> runs, Case c) {
        List<Double> pooled = new ArrayList<>();
        for (Run r : runs) pooled.addAll(r.samples.getOrDefault(c.key, List.of()));
        if (pooled.isEmpty()) return Double.NaN;
        if (c.quantile < 0) return pooled.stream().mapToDouble(Double::doubleValue).average().orElse(Double.NaN);
        double[] sorted = pooled.stream().mapToDouble(Double::doubleValue).sorted().toArray();
        return SpokenNameLatencyBench.quantile(sorted, c.quantile);
    }

    private static Run runChild(String buildDir, String library, String size) throws IOException, InterruptedException {
        String[] counts = size.split("/");
        String java = System.getProperty("java.home") + File.separator + "bin" + File.separator + "java";
        String mainClass = library.equals("omni") ? OmniRun.class.getName() : FalconRun.class.getName();
        ProcessBuilder pb = new ProcessBuilder(java, "-Djava.library.path=" + buildDir + "/lib",
                "-cp", buildDir + "/java/veltra.jar" + File.pathSeparator + System.getProperty("veltra.bench.classpath"),
                mainClass, counts[0], counts[1]);
        File wav = File.createTempFile("diagram-size-", ".wav");
        if (library.equals("omni")) pb.environment().put("SAYVOX_AUDIO_FILE", wav.getPath());
        pb.redirectError(ProcessBuilder.Redirect.INHERIT);
        Process p = pb.start();
        Map<String, List<Double>> samples = new LinkedHashMap<>();
        try (BufferedReader out = new BufferedReader(new InputStreamReader(p.getInputStream(), StandardCharsets.UTF_8))) {
            for (String line; (line = out.readLine()) != null; ) {
                int eq = line.indexOf('=');
                if (eq < 0) continue;
                List<Double> values = new ArrayList<>();
                for (String v : line.substring(eq + 1).trim().split(" "))
                    if (!v.isEmpty()) values.add(Double.parseDouble(v));
                samples.put(line.substring(0, eq), values);
            }
        }
        if (!p.waitFor(CHILD_TIMEOUT_MINUTES, TimeUnit.MINUTES)) p.destroyForcibly().waitFor();
        wav.delete();
        if (p.exitValue() != 0) System.out.printf("  %s %s in %s failed: exit %d%n", library, size, buildDir, p.exitValue());
        return new Run(samples);
    }

    /** The baseline's build directory: VELTRA_BASELINE_DIR, or the older commit built by scripts/build-baseline.sh. */
    private static String baselineBuild() throws IOException, InterruptedException {
        String dir = System.getenv("VELTRA_BASELINE_DIR");
        if (dir != null && !dir.isEmpty()) return dir;
        String rev = env("VELTRA_BASELINE", System.getProperty("veltra.baseline.rev"));
        System.out.println("Building the baseline " + rev + " (scripts/build-baseline.sh " + rev + " current-platform) ...");
        ProcessBuilder pb = new ProcessBuilder(System.getProperty("veltra.baseline.script"), rev, "current-platform");
        pb.redirectError(ProcessBuilder.Redirect.INHERIT);
        Process p = pb.start();
        String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8).trim();
        if (p.waitFor() != 0) throw new IllegalStateException("the baseline " + rev + " did not build");
        return out.substring(out.lastIndexOf('\n') + 1);
    }

    private static String env(String name, String otherwise) {
        String value = System.getenv(name);
        return value == null || value.isEmpty() ? otherwise : value;
    }
}
