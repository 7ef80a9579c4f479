package veltra.bench.soak;

import java.io.File;
import java.util.ArrayList;
import java.util.List;

/**
 * Runs each soak in a JVM of its own (-Xcheck:jni, on the current DISPLAY) and prints its
 * figures. The length of the runs scales with -Dveltra.soak.scale (default 1: 20,000 frames
 * of a 100/150 diagram, 5,000 of a 1,000/1,000 one, 1,500 speech calls, which take the
 * voice's own time). The Java heap is fixed and touched at start, so that its own growth
 * towards its working size is not counted as the libraries'. -Dveltra.soak.trace names a
 * directory that gets every sample of each run, warm-up included, as a CSV file. Both can be
 * given as VELTRA_SOAK_SCALE and VELTRA_SOAK_TRACE in the environment instead.
 */
public final class SoakBench {
    public static void main(String[] args) throws Exception {
        double scale = Double.parseDouble(setting("veltra.soak.scale", "VELTRA_SOAK_SCALE", "1"));
        String[][] runs = {
            {"omni", "100", "150", frames(20_000, scale)},
            {"omni", "1000", "1000", frames(5_000, scale)},
            {"falcon", "100", "150", frames(20_000, scale)},
            {"falcon", "1000", "1000", frames(5_000, scale)},
            {"speech", frames(1_500, scale)},
        };
        for (String[] run : runs) {
            System.out.println("== " + String.join(" ", run));
            System.out.flush();
            List<String> command = new ArrayList<>(List.of(
                    System.getProperty("java.home") + "/bin/java", "-Xcheck:jni",
                    "-Xms128m", "-Xmx128m", "-XX:+AlwaysPreTouch",
                    "-Djava.library.path=" + System.getProperty("veltra.lib"),
                    "-cp", System.getProperty("veltra.classpath")));
            String traceDir = setting("veltra.soak.trace", "VELTRA_SOAK_TRACE", null);
            if (traceDir != null)
                command.add("-Dveltra.soak.trace=" + new File(traceDir, String.join("-", run) + ".csv").getPath());
            command.add(SoakRun.class.getName());
            for (String a : run) command.add(a);
            ProcessBuilder pb = new ProcessBuilder(command).inheritIO();
            // Speech goes to a file as fast as it is made, and nowhere.
            pb.environment().put("SAYVOX_AUDIO_FILE", new File("/dev/null").getPath());
            int exit = pb.start().waitFor();
            if (exit != 0) System.out.println("exit=" + exit);
        }
    }

    /** A system property, else the environment variable (which reaches the run through CMake's target). */
    private static String setting(String property, String variable, String otherwise) {
        String value = System.getProperty(property);
        if (value == null) value = System.getenv(variable);
        return value != null ? value : otherwise;
    }

    private static String frames(long n, double scale) {
        return String.valueOf(Math.max(100, (long) (n * scale)));
    }
}
