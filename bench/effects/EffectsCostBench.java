package veltra.bench.effects;

import java.io.BufferedReader;
import java.io.File;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * What Tarnwell's force effects cost the haptics loop, on this build and on an older one
 * side by side, each run in a JVM of its own: the work of one loop (the device read, the
 * effects, the renderer, the output), in the haptics thread's processor time, with a
 * diagram of each size less that with an empty one; and at 10000/10000 the longest servo
 * period and the longest loop around diagram changes, beside as many loops without one.
 * Properties: veltra.lib and veltra.classpath (this build), veltra.baseline (the older
 * build's directory, from scripts/build-baseline.sh), veltra.bench.jar (this benchmark's
 * jar), veltra.seconds (per run, default 4), veltra.sizes (default
 * "0/0,100/150,1000/1000,3000/3000,10000/10000,30000/30000") and veltra.changes (default
 * 10, made at 10000/10000).
 */
public final class EffectsCostBench {
    record Build(String name, String lib, String classpath) { }

    public static void main(String[] args) throws Exception {
        String benchJar = System.getProperty("veltra.bench.jar");
        String baselineDir = System.getProperty("veltra.baseline");
        List<Build> builds = new ArrayList<>();
        builds.add(new Build("baseline", baselineDir + "/lib", baselineDir + "/java/veltra.jar:" + benchJar));
        builds.add(new Build("current", System.getProperty("veltra.lib"),
                System.getProperty("veltra.classpath") + ":" + benchJar));
        String seconds = System.getProperty("veltra.seconds", "4");
        String[] sizes = System.getProperty("veltra.sizes",
                "0/0,100/150,1000/1000,3000/3000,10000/10000,30000/30000").split(",");
        int changes = Integer.parseInt(System.getProperty("veltra.changes", "10"));

        Map<String, Map<String, Double>> empty = new HashMap<>();
        System.out.println("Effects per haptics loop: the loop's mean processor time with the diagram less that with an"
                + " empty one (the haptics thread's own time: on a busy machine its waits for a processor swamp the"
                + " wall time)");
        System.out.printf("%-13s %14s %14s %7s   %s%n", "nodes/edges", "baseline us", "current us", "ratio",
                "(loop baseline / current, us: mean; longest)");
        for (String size : sizes) {
            String[] ne = size.split("/");
            boolean changing = changes > 0 && size.equals("10000/10000");
            Map<String, Map<String, Double>> results = new HashMap<>();
            for (Build b : builds) {
                results.put(b.name(), run(b, ne[0], ne[1], seconds, changing ? changes : 0));
            }
            if (size.equals("0/0")) {
                empty = results;
                System.out.printf("%-13s %14s %14s %7s   (%.2f / %.2f; %.0f / %.0f)%n", size, "-", "-", "-",
                        results.get("baseline").get("meanCpuUs"), results.get("current").get("meanCpuUs"),
                        results.get("baseline").get("maxCpuUs"), results.get("current").get("maxCpuUs"));
                continue;
            }
            double base = effects(results, empty, "baseline"), current = effects(results, empty, "current");
            System.out.printf("%-13s %14.2f %14.2f %7.3f   (%.2f / %.2f; %.0f / %.0f)%n", size, base, current,
                    current / base, results.get("baseline").get("meanCpuUs"), results.get("current").get("meanCpuUs"),
                    results.get("baseline").get("maxCpuUs"), results.get("current").get("maxCpuUs"));
            if (changing) {
                Map<String, Double> b = results.get("baseline"), c = results.get("current");
                System.out.printf("  around a change (%d changes), longest period ms: baseline %.3f, current %.3f, ratio %.3f;"
                        + " longest loop's processor time ms: %.3f, %.3f%n", changes, b.get("changeMaxPeriodMs"),
                        c.get("changeMaxPeriodMs"), c.get("changeMaxPeriodMs") / b.get("changeMaxPeriodMs"),
                        b.get("changeMaxWorkMs"), c.get("changeMaxWorkMs"));
                System.out.printf("  as many loops with no change, longest period ms: baseline %.3f, current %.3f;"
                        + " longest loop's processor time ms: %.3f, %.3f%n", b.get("quietMaxPeriodMs"), c.get("quietMaxPeriodMs"),
                        b.get("quietMaxWorkMs"), c.get("quietMaxWorkMs"));
                System.out.printf("  periods more than 0.5 ms off 977 us, per thousand: around changes baseline %.2f, current %.2f;"
                        + " with no change %.2f, %.2f%n", b.get("changeOffPerMille"), c.get("changeOffPerMille"),
                        b.get("quietOffPerMille"), c.get("quietOffPerMille"));
            }
        }
    }

    static double effects(Map<String, Map<String, Double>> results, Map<String, Map<String, Double>> empty, String build) {
        double floor = empty.containsKey(build) ? empty.get(build).get("meanCpuUs") : 0;
        return results.get(build).get("meanCpuUs") - floor;
    }

    static Map<String, Double> run(Build b, String nodes, String edges, String seconds, int changes) throws Exception {
        List<String> command = List.of(new File(System.getProperty("java.home"), "bin/java").getPath(), "-Xcheck:jni",
                "-Djava.library.path=" + b.lib(), "-cp", b.classpath(), EffectsCostRun.class.getName(), nodes, edges,
                seconds, Integer.toString(changes));
        Process p = new ProcessBuilder(command).redirectErrorStream(true).start();
        Map<String, Double> values = new HashMap<>();
        try (BufferedReader out = new BufferedReader(new InputStreamReader(p.getInputStream(), StandardCharsets.UTF_8))) {
            for (String line; (line = out.readLine()) != null; ) {
                int eq = line.indexOf('=');
                if (line.startsWith("WARNING") || line.contains("CheckJNI")) {
                    throw new IllegalStateException(b.name() + " " + nodes + "/" + edges + ": " + line);
                }
                if (line.startsWith("error=")) throw new IllegalStateException(b.name() + " " + nodes + "/" + edges + ": " + line);
                if (eq > 0) {
                    try {
                        values.put(line.substring(0, eq), Double.parseDouble(line.substring(eq + 1)));
                    } catch (NumberFormatException notAFigure) {
                        // a line of the library's own output
                    }
                }
            }
        }
        if (p.waitFor() != 0) throw new IllegalStateException(b.name() + " " + nodes + "/" + edges + " ended with " + p.exitValue());
        return values;
    }
}
