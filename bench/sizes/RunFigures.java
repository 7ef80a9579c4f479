package veltra.bench.sizes;

import java.util.List;
import java.util.Locale;
import java.util.function.LongSupplier;
import java.util.stream.Collectors;

/**
 * What one library run prints for the driver: "key=value" lines, samples as values
 * separated by spaces. Also the phases every run has: frames per second with the hand
 * resting among the elements, and the editor's waits for the monitor.
 */
final class RunFigures {
    /** Longer runs: VELTRA_BENCH_SCALE=k makes every phase k times as long. */
    static final double SCALE = scale();

    private RunFigures() {
    }

    private static double scale() {
        String value = System.getenv("VELTRA_BENCH_SCALE");
        return value == null || value.isEmpty() ? 1 : Double.parseDouble(value);
    }

    /** Frames per second over whole frames, at least `nanos` long. */
    static double framesPerSecond(LongSupplier frames, long nanos) throws InterruptedException {
        long f0 = nextFrame(frames, frames.getAsLong()), t0 = System.nanoTime();
        Thread.sleep(nanos / 1_000_000);
        long f1 = nextFrame(frames, frames.getAsLong()), t1 = System.nanoTime();
        return (f1 - f0) / ((t1 - t0) / 1e9);
    }

    private static long nextFrame(LongSupplier frames, long after) throws InterruptedException {
        long deadline = System.nanoTime() + 60_000_000_000L;
        while (frames.getAsLong() == after) {
            if (System.nanoTime() > deadline) throw new IllegalStateException("no frame within 60 s");
            Thread.sleep(0, 100_000);
        }
        return frames.getAsLong();
    }

    /** The frames/s and monitor phases of a run, printed. */
    static void measureFramesAndWaits(Object monitor, LongSupplier frames, int nodeCount) throws InterruptedException {
        double fps = framesPerSecond(frames, (long) (2e9 * SCALE));
        print("fps", List.of(fps));
        // Large diagrams have long frames: fewer waits fit in the time.
        long min = (long) (1.5e9 * SCALE), max = (long) ((nodeCount >= 3000 ? 4e9 : 3e9) * SCALE);
        print("monitorWait", MonitorWaits.measure(monitor, (long) (1e9 / fps), (int) (100 * SCALE), min, max));
    }

    static int touches(int nodeCount) {
        // The smallest diagram's frames are short, so that the machine's own hiccups decide its
        // p95: it gets the most touches. The larger sizes show the trend.
        int base = nodeCount >= 10_000 ? 10 : nodeCount >= 3000 ? 20 : nodeCount > 100 ? 30 : 60;
        return (int) Math.ceil(base * SCALE);
    }

    static void print(String key, List<Double> values) {
        System.out.println(key + "=" + values.stream().map(v -> String.format(Locale.ROOT, "%.4f", v))
                .collect(Collectors.joining(" ")));
    }
}
