package veltra.bench.forcesteps;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import veltra.testkit.ChildJvm;
import veltra.tests.falcon.ForceStepsScenario;

/**
 * The Falcon's force at each change of Tarnwell's force scene with the hand held still:
 * the largest step between two consecutive haptics loops (N) and the time to settle (ms),
 * for an older commit's Tarnwell (built on today's simulated Falcon, which records the
 * force of every loop) and for this build, side by side from one run. Each is one run of
 * ForceStepsScenario in a JVM of its own.
 */
public final class FalconForceSteps {
    private FalconForceSteps() {
    }

    public static void main(String[] args) throws Exception {
        String rev = System.getProperty("veltra.baseline.rev", "3d5a4fe");
        String current = ChildJvm.libraryPath();
        String baseline = buildBaseline(rev) + "/lib";
        ChildJvm.Result before = run(baseline);
        ChildJvm.Result after = run(current);
        System.out.printf("Falcon force steps, hand held still (max %.1f N): %s before, this build after%n", 8.9, rev);
        System.out.printf("%-18s %12s %12s %12s %12s%n", "event", "before N", "before ms", "after N", "after ms");
        for (String e : ForceStepsScenario.EVENTS) {
            System.out.printf("%-18s %12s %12s %12s %12s%n", e, value(before, e + ".step"), value(before, e + ".settle"),
                    value(after, e + ".step"), value(after, e + ".settle"));
        }
        System.out.println("N: the largest change of force between two consecutive loops; ms: from the last loop"
                + " with the force from before to the first that stays within 0.01 N of where it ends.");
    }

    private static ChildJvm.Result run(String libraryPath) {
        System.setProperty("veltra.lib", libraryPath);
        ChildJvm.Result r = ChildJvm.of(ForceStepsScenario.class).timeoutSeconds(120).run();
        if (r.exitCode != 0) throw new AssertionError("the run on " + libraryPath + " failed\n" + r.describe());
        return r;
    }

    private static String value(ChildJvm.Result r, String key) {
        String v = r.value(key);
        return v == null ? "-" : String.format("%.3f", Double.parseDouble(v));
    }

    /** Builds the older commit's libraries on today's simulated platforms; returns the build directory. */
    private static String buildBaseline(String rev) throws IOException, InterruptedException {
        ProcessBuilder pb = new ProcessBuilder("bash", System.getProperty("veltra.baseline.script"), rev, "current-platform");
        pb.redirectError(ProcessBuilder.Redirect.INHERIT);
        Process p = pb.start();
        String last = null;
        try (BufferedReader out = new BufferedReader(new InputStreamReader(p.getInputStream(), StandardCharsets.UTF_8))) {
            for (String line; (line = out.readLine()) != null; ) last = line;
        }
        if (p.waitFor() != 0 || last == null) throw new AssertionError("could not build " + rev);
        return last.strip();
    }
}
