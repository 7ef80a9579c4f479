package veltra.haptics;

import java.util.ArrayList;

/**
 * The Java side of a haptics library: the diagram it renders, the request flags it
 * serves each frame and the listener it reports to. The native library runs on a
 * thread of its own (the haptics thread) from {@link #start} until {@link #shutdown}.
 *
 * <p>Every field the library reads or writes is guarded by this object's monitor:
 * change the diagram and the flags only while holding it.
 */
public abstract class Haptics {
    /** The nodes and edges the library renders; replace or edit them under this object's monitor. */
    public ArrayList<Node> currentNodes = new ArrayList<>();
    public ArrayList<Edge> currentEdges = new ArrayList<>();

    /** Where the library sends what the user does. Must be set, and waiting, before {@link #start}. */
    public HapticListenerThread hapticListener;

    /** Set to end the run; the library acknowledges it with notify() and returns. */
    public boolean shutdown;
    /** Ask the library to pick up the element chosen last with the device. */
    public boolean pickUp;

    private Thread hapticsThread;
    private boolean nativeReturned;
    private int nativeResult;

    /** Sets the listener; it must already be waiting ({@link HapticListenerThread#startListening}). */
    public synchronized void setListener(HapticListenerThread listener) {
        hapticListener = listener;
    }

    /** The node whose haptic id is the argument, or null. The library calls this. */
    public Node getNodeFromID(int hapticId) {
        for (Node n : currentNodes) {
            if (n.hapticId == hapticId) return n;
        }
        return null;
    }

    /** The edge whose haptic id is the argument, or null. The library calls this. */
    public Edge getEdgeFromID(int hapticId) {
        for (Edge e : currentEdges) {
            if (e.hapticId == hapticId) return e;
        }
        return null;
    }

    /** Calls the library's entry point; returns when the run ends. */
    protected abstract int runNative(int width, int height);

    /** The failure flag the library writes when the device cannot be initialised. */
    protected abstract boolean deviceInitFailed();

    /** Clears the failure flag before a run, so that a run after a failed one starts clean. */
    protected abstract void clearDeviceInitFailed();

    /**
     * Sets a request that only the library's frame loop serves, so that its serving proves
     * the device was initialised: the library writes nothing on success itself.
     */
    protected abstract void requestFirstFrame();

    /** Whether the library has served {@link #requestFirstFrame}'s request. */
    protected abstract boolean firstFrameServed();

    /** Called once the outcome of a start is known, under this object's monitor. */
    protected void startEnded(boolean ready) {
    }

    /**
     * How long a wait on this object's monitor lasts before its condition is looked at
     * again. The library wakes one waiter with notify(), which may be another thread than
     * the one its answer is for; that thread then sees its answer within this time.
     */
    protected static final long WAIT_SLICE_MILLIS = 20;

    /**
     * Starts the haptics thread with a window of the given size and waits until the
     * library has initialised the device. Returns true when the device is ready. A run may
     * follow an earlier one on the same object once that one has ended.
     *
     * <p>The thread is started while this object's monitor is held. The wait ends on the
     * outcome only (the failure flag, the entry point's return, or the first frame), never
     * on a wake-up alone.
     */
    public boolean start(int width, int height) throws InterruptedException {
        if (hapticListener == null) throw new IllegalStateException("hapticListener must be set before start");
        synchronized (this) {
            if (isRunning()) throw new IllegalStateException("the library is already running");
            nativeReturned = false;
            nativeResult = 0;
            clearDeviceInitFailed();
            requestFirstFrame();
            hapticsThread = new Thread(() -> {
                int result = runNative(width, height);
                synchronized (Haptics.this) {
                    nativeResult = result;
                    nativeReturned = true;
                    // The run is over: a shutdown request has been served.
                    shutdown = false;
                    Haptics.this.notifyAll();
                }
            }, "haptics");
            hapticsThread.start();
            while (!deviceInitFailed() && !nativeReturned && !firstFrameServed()) wait(WAIT_SLICE_MILLIS);
            boolean ready = !deviceInitFailed() && !nativeReturned;
            startEnded(ready);
            return ready;
        }
    }

    /** Asks the library to end the run and waits until its entry point has returned. */
    public void shutdown() throws InterruptedException {
        Thread thread;
        synchronized (this) {
            thread = hapticsThread;
            if (thread == null || nativeReturned) return;
            shutdown = true;
            while (!nativeReturned) wait(WAIT_SLICE_MILLIS);
        }
        thread.join();
    }

    /** Waits until the entry point has returned (for a run that ends by itself). */
    public synchronized int awaitEnd() throws InterruptedException {
        while (!nativeReturned) wait(WAIT_SLICE_MILLIS);
        return nativeResult;
    }

    /** The entry point's result once it has returned. */
    public synchronized int result() {
        if (!nativeReturned) throw new IllegalStateException("the library is still running");
        return nativeResult;
    }

    public synchronized boolean isRunning() {
        return hapticsThread != null && !nativeReturned;
    }

    /** Waits on this object's monitor until the condition holds or the library has returned. */
    protected final void awaitAcknowledgement(java.util.function.BooleanSupplier done) throws InterruptedException {
        while (!done.getAsBoolean() && !nativeReturned) wait(WAIT_SLICE_MILLIS);
        if (!done.getAsBoolean()) throw new IllegalStateException("the library ended before acknowledging the request");
    }
}
