package veltra.bench.latency;

import java.util.Random;
import java.util.concurrent.locks.LockSupport;

/**
 * A moment drawn evenly from one frame period of the library, so that what a benchmark times
 * from it starts at any point of a frame. Waiting for frames, or for a fixed time after one,
 * would start every sample at nearly the same point of the frame, and the figures would then
 * tell where that point falls rather than how long the user waits.
 */
public final class RandomFrameMoment {
    private final Random random = new Random(11);
    private final Runnable awaitFrameEnd;

    /** awaitFrameEnd returns when the library's next frame has ended. */
    public RandomFrameMoment(Runnable awaitFrameEnd) {
        this.awaitFrameEnd = awaitFrameEnd;
    }

    /** Takes the length of the next frame and returns a random part of that later. */
    public void await() {
        awaitFrameEnd.run();
        long ended = System.nanoTime();
        awaitFrameEnd.run();
        long period = System.nanoTime() - ended;
        LockSupport.parkNanos((long) (random.nextDouble() * period));
    }
}
