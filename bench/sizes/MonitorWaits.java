package veltra.bench.sizes;

import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import java.util.concurrent.locks.LockSupport;

/**
 * The editor's side of the Haptics monitor: as the editor does on each edit, this thread
 * enters the monitor at random moments and takes how long it waited to get in. The pause
 * after each entry is drawn evenly from at least a frame period (and at least 20 ms), so
 * that the next try falls on any point of a frame, as an edit does, rather than early in
 * the frame after the one that made it wait. It only enters and leaves, so the frames it
 * waits for are those of an unchanged diagram.
 */
final class MonitorWaits {
    private static final long MIN_MAX_PAUSE_NANOS = 20_000_000;

    private MonitorWaits() {
    }

    /** Waits in ms: at least `atLeast` of them over at least `minNanos`, but no longer than `maxNanos`. */
    static List<Double> measure(Object monitor, long framePeriodNanos, int atLeast, long minNanos, long maxNanos) {
        Random random = new Random(7);
        long maxPause = Math.max(MIN_MAX_PAUSE_NANOS, framePeriodNanos);
        List<Double> waits = new ArrayList<>();
        long started = System.nanoTime();
        while (true) {
            long elapsed = System.nanoTime() - started;
            if (elapsed > maxNanos || (elapsed > minNanos && waits.size() >= atLeast)) return waits;
            LockSupport.parkNanos((long) (random.nextDouble() * maxPause));
            long before = System.nanoTime(), entered;
            synchronized (monitor) {
                entered = System.nanoTime();
            }
            waits.add((entered - before) / 1e6);
        }
    }
}
