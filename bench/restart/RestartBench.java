package veltra.bench.restart;

import java.nio.file.Files;
import java.nio.file.Path;
import veltra.haptics.HapticListenerThread;
import veltra.haptics.Haptics;
import veltra.haptics.Pellmoor;
import veltra.haptics.Tarnwell;
import veltra.sim.FalconSimulator;
import veltra.sim.OmniSimulator;

/**
 * Runs a library many times in this JVM (start, a few frames, shutdown), as an editor
 * that turns the haptics off and on does, and prints the time per run and the resident
 * memory it keeps per run. Argument: "omni" or "falcon".
 */
public final class RestartBench {
    private static final int WARM_UP = 20;
    private static final int RUNS = 200;

    public static void main(String[] args) throws Exception {
        boolean omni = args.length == 0 || args[0].equals("omni");
        HapticListenerThread listener = new HapticListenerThread(c -> { });
        listener.startListening();
        Haptics library = omni ? new Pellmoor() : new Tarnwell();
        library.setListener(listener);
        long warmRss = 0;
        long t0 = 0;
        for (int run = 1; run <= WARM_UP + RUNS; run++) {
            if (run == WARM_UP + 1) {
                System.gc();
                warmRss = residentKb();
                t0 = System.nanoTime();
            }
            if (!library.start(600, 600)) throw new IllegalStateException("run " + run + " did not start");
            boolean framed = omni ? OmniSimulator.waitFrames(5, 10_000) : FalconSimulator.awaitFrames(5, 10_000);
            if (!framed) throw new IllegalStateException("run " + run + ": no frames");
            library.shutdown();
        }
        double msPerRun = (System.nanoTime() - t0) / 1e6 / RUNS;
        System.gc();
        long rss = residentKb();
        System.out.printf("%s: %d runs after %d to warm up: %.1f ms per run, resident %d -> %d KiB, %.1f KiB kept per run%n",
                omni ? "Pellmoor" : "Tarnwell", RUNS, WARM_UP, msPerRun, warmRss, rss, (rss - warmRss) / (double) RUNS);
        System.exit(0);
    }

    private static long residentKb() throws Exception {
        for (String line : Files.readAllLines(Path.of("/proc/self/status")))
            if (line.startsWith("VmRSS:")) return Long.parseLong(line.replaceAll("\\D", ""));
        return -1;
    }
}
