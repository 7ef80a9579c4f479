package veltra.bench.restart;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.function.Supplier;
import veltra.haptics.HapticListenerThread;
import veltra.haptics.Haptics;
import veltra.haptics.Pellmoor;
import veltra.haptics.Tarnwell;
import veltra.sim.FalconSimulator;
import veltra.sim.OmniSimulator;

/**
 * Runs a library many times in this JVM (start, five frames, shutdown) and prints the time
 * per run and the resident memory it keeps per run, three ways:
 * <ul>
 * <li>"same objects": one host object and one listener for every run, as an editor that
 * turns the haptics off and on does (600 x 600 window, 200 runs after 20);</li>
 * <li>"fresh objects": a new host object and a new listener for every run (and, as
 * always, a new haptics thread), as an editor that reconnects does (400 x 300 window, 45
 * runs after 15).</li>
 * <li>"fresh objects, listeners left running": the same, but no listener is ever ended, as
 * an editor does that forgets {@link HapticListenerThread#stopListening}. Each such thread
 * holds on to a heap arena of glibc's, which keeps up to its trim threshold (about 1 MiB
 * here) at its top: that memory is the host's, not the library's.</li>
 * </ul>
 * Arguments: "omni" or "falcon", then "same", "fresh" or "running" (default: all three,
 * each in this JVM, one after the other).
 */
public final class RestartBench {
    private static final long KIB_PER_MIB = 1024;

    public static void main(String[] args) throws Exception {
        boolean omni = args.length == 0 || args[0].equals("omni");
        String name = omni ? "Pellmoor" : "Tarnwell";
        Supplier<Haptics> newLibrary = omni ? Pellmoor::new : Tarnwell::new;
        String ways = args.length > 1 ? args[1] : "same fresh running";
        if (ways.contains("same")) measureSameObjects(omni, name, newLibrary);
        if (ways.contains("fresh")) measureFreshObjects(omni, name, newLibrary, true);
        if (ways.contains("running")) measureFreshObjects(omni, name, newLibrary, false);
        System.exit(0);
    }

    private static void measureSameObjects(boolean omni, String name, Supplier<Haptics> newLibrary) throws Exception {
        HapticListenerThread listener = new HapticListenerThread(c -> { });
        listener.startListening();
        Haptics library = newLibrary.get();
        library.setListener(listener);
        measure(name, "same objects", 20, 200, () -> run(omni, library, 600, 600));
        listener.stopListening();
    }

    private static void measureFreshObjects(boolean omni, String name, Supplier<Haptics> newLibrary,
            boolean endListeners) throws Exception {
        String way = endListeners ? "fresh objects" : "fresh objects, listeners left running";
        measure(name, way, 15, 45, () -> {
            HapticListenerThread fresh = new HapticListenerThread(c -> { });
            fresh.startListening();
            Haptics freshLibrary = newLibrary.get();
            freshLibrary.setListener(fresh);
            run(omni, freshLibrary, 400, 300);
            if (endListeners) {
                fresh.stopListening();
                fresh.join();
            }
        });
    }

    private interface Run {
        void once() throws Exception;
    }

    private static void measure(String name, String way, int warmUp, int runs, Run run) throws Exception {
        for (int i = 0; i < warmUp; i++) run.once();
        System.gc();
        long warmRss = residentKb();
        long t0 = System.nanoTime();
        for (int i = 0; i < runs; i++) run.once();
        double msPerRun = (System.nanoTime() - t0) / 1e6 / runs;
        System.gc();
        long rss = residentKb();
        System.out.printf("%s, %s: %d runs after %d to warm up: %.1f ms per run, resident %d -> %d MiB, %.2f MiB kept per run%n",
                name, way, runs, warmUp, msPerRun, warmRss / KIB_PER_MIB, rss / KIB_PER_MIB,
                (rss - warmRss) / (double) KIB_PER_MIB / runs);
    }

    private static void run(boolean omni, Haptics library, int width, int height) throws Exception {
        if (!library.start(width, height)) throw new IllegalStateException("a run did not start");
        boolean framed = omni ? OmniSimulator.waitFrames(5, 10_000) : FalconSimulator.awaitFrames(5, 10_000);
        if (!framed) throw new IllegalStateException("a run had no frames");
        library.shutdown();
    }

    private static long residentKb() throws Exception {
        for (String line : Files.readAllLines(Path.of("/proc/self/status")))
            if (line.startsWith("VmRSS:")) return Long.parseLong(line.replaceAll("\\D", ""));
        return -1;
    }
}
