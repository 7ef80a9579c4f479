package veltra.tests.omni;

import veltra.sim.OmniSimulator;

/**
 * Watches the library's frames while a timed sequence runs, to tell whether the run was
 * disturbed: button presses reach the library at its next frame, so a stall of the frames
 * (or of this JVM, when the machine is busy) shifts the times the library sees. A timed
 * sequence counts only when neither stalled for longer than the allowed gap.
 */
final class FrameWatch implements AutoCloseable {
    private final Thread thread;
    private volatile boolean running = true;
    private volatile long maxGapNanos;

    FrameWatch() {
        // Taken here, so that a watcher thread that starts late counts as a stall too.
        long frames = OmniSimulator.getFrameCount();
        long startedAt = System.nanoTime();
        thread = new Thread(() -> watch(frames, startedAt), "frame-watch");
        thread.setDaemon(true);
        thread.start();
    }

    private void watch(long frames, long startedAt) {
        long lastFrameAt = startedAt;
        long lastSampleAt = startedAt;
        while (running) {
            long now = System.nanoTime();
            long count = OmniSimulator.getFrameCount();
            maxGapNanos = Math.max(maxGapNanos, now - lastSampleAt); // this thread stalled
            if (count != frames) {
                maxGapNanos = Math.max(maxGapNanos, now - lastFrameAt); // the frames stalled
                frames = count;
                lastFrameAt = now;
            }
            lastSampleAt = now;
            try {
                Thread.sleep(1);
            } catch (InterruptedException e) {
                return;
            }
        }
    }

    /** The longest stall seen so far, in milliseconds. */
    double maxGapMillis() {
        return maxGapNanos / 1e6;
    }

    /** Stops watching; a stall that is still going on counts up to now. */
    @Override
    public void close() throws InterruptedException {
        running = false;
        thread.join();
    }
}
