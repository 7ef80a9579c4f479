package veltra.tests.omni;

import veltra.sim.OmniSimulator;

/**
 * Watches the library's frames while a timed sequence runs, to tell whether the run was
 * disturbed: button presses reach the library at its next frame, and its commands reach
 * Java only while both threads run, so a stall of the frames (or of this JVM, when the
 * machine is busy) shifts the times either side sees. A timed sequence counts only when
 * nothing stalled for longer than the allowed gap.
 */
final class FrameWatch implements AutoCloseable {
    private final Thread thread;
    private volatile boolean running = true;
    private long frames;
    private long lastFrameAt;
    private long lastSampleAt;
    private long maxGapNanos;

    FrameWatch() {
        // Taken here, so that a watcher thread that starts late counts as a stall too.
        frames = OmniSimulator.getFrameCount();
        lastFrameAt = System.nanoTime();
        lastSampleAt = lastFrameAt;
        thread = new Thread(this::watch, "frame-watch");
        thread.setDaemon(true);
        thread.start();
    }

    private void watch() {
        while (true) {
            sample();
            if (!running) return; // after a last sample: a stall going on at the end counts
            try {
                Thread.sleep(1);
            } catch (InterruptedException e) {
                return;
            }
        }
    }

    private void sample() {
        long now = System.nanoTime();
        long count = OmniSimulator.getFrameCount();
        if (count != frames) {
            frames = count;
            lastFrameAt = now;
        }
        // Either this thread stalled (a busy machine) or the frames did.
        maxGapNanos = Math.max(maxGapNanos, Math.max(now - lastSampleAt, now - lastFrameAt));
        lastSampleAt = now;
    }

    /** Stops watching and gives the longest stall seen, in milliseconds. */
    double stop() throws InterruptedException {
        running = false;
        thread.join();
        return maxGapNanos / 1e6;
    }

    @Override
    public void close() throws InterruptedException {
        if (running) stop();
    }
}
