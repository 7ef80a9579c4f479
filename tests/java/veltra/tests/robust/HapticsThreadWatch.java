package veltra.tests.robust;

import java.util.function.IntSupplier;

/** A host's haptics thread, and whether it was interrupted when its entry point returned. */
final class HapticsThreadWatch {
    private volatile Thread thread;
    private volatile boolean interruptedAtReturn;

    /** Runs the entry point on the calling thread, the haptics thread. */
    int run(IntSupplier entryPoint) {
        thread = Thread.currentThread();
        int result = entryPoint.getAsInt();
        interruptedAtReturn = Thread.currentThread().isInterrupted();
        return result;
    }

    void interrupt() {
        thread.interrupt();
    }

    boolean interruptedAtReturn() {
        return interruptedAtReturn;
    }
}
