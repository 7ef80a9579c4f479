package veltra.bench.restart;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import veltra.bench.frame.BaselineBuild;

/**
 * The restart benchmark beside an older commit built from the same tree by
 * scripts/build-baseline.sh (variant "probed", as the drawing benchmark builds it), as
 * before/after ratios from one run: each library and way (see {@link RestartBench}) in a
 * JVM of its own, alternately on the old and the current libraries, twice each; the
 * faster of the two runs counts, the one less disturbed by whatever else the machine
 * runs. Arguments: the old commit (default main).
 */
public final class RestartBeforeAfter {
    private static final int ROUNDS = 2;
    private static final Pattern FIGURES = Pattern.compile("([0-9.]+) ms per run, .* ([-0-9.]+) MiB kept per run");

    public static void main(String[] args) throws Exception {
        String rev = args.length > 0 ? args[0] : "main";
        Path baseline = BaselineBuild.probed(Path.of(System.getProperty("veltra.source")), rev);
        System.out.printf("Restart benchmark; before: %s (%s)%n", rev, baseline);
        System.out.printf("%-24s %-30s %s%n", "", "ms per run before  after  ratio", "MiB kept per run before  after");
        String currentLib = System.getProperty("veltra.lib");
        String currentClasspath = System.getProperty("veltra.classpath");
        String baselineClasspath = baseline.resolve("java/veltra.jar") + File.pathSeparator
                + System.getProperty("veltra.benchJar");
        for (String library : List.of("omni", "falcon")) {
            for (String way : List.of("same", "fresh")) {
                double[] before = null, after = null;
                for (int round = 0; round < ROUNDS; round++) {
                    before = faster(before,
                            runChild(baseline.resolve("lib").toString(), baselineClasspath, library, way));
                    after = faster(after, runChild(currentLib, currentClasspath, library, way));
                }
                if (before == null || after == null) {
                    System.out.printf("%-6s %-17s failed%n", library, way);
                    continue;
                }
                System.out.printf("%-6s %-17s %17.1f %6.1f %6.2f  %23.2f %6.2f%n", library, way,
                        before[0], after[0], after[0] / before[0], before[1], after[1]);
            }
        }
    }

    private static double[] faster(double[] kept, double[] run) {
        if (run == null) return kept;
        return kept == null || run[0] < kept[0] ? run : kept;
    }


    /** Milliseconds per run and MiB kept per run of one way, or null when the run failed. */
    private static double[] runChild(String libraryPath, String classpath, String library, String way)
            throws IOException, InterruptedException {
        String java = System.getProperty("java.home") + File.separator + "bin" + File.separator + "java";
        ProcessBuilder pb = new ProcessBuilder(java, "-Djava.library.path=" + libraryPath, "-cp", classpath,
                RestartBench.class.getName(), library, way);
        pb.redirectError(ProcessBuilder.Redirect.INHERIT);
        Process p = pb.start();
        String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        if (p.waitFor() != 0) return null;
        Matcher m = FIGURES.matcher(out);
        return m.find() ? new double[] {Double.parseDouble(m.group(1)), Double.parseDouble(m.group(2))} : null;
    }
}
