package veltra.haptics;

/**
 * The Phantom Omni library. Requests are fields the library serves in its next frame;
 * {@link #newHapticId()} and {@link #dumpHapticId(int)} wait for the acknowledgement.
 */
public class Pellmoor extends Haptics {
    static {
        System.loadLibrary("Pellmoor");
    }

    /** Written true by the library when the device cannot be initialised. */
    public boolean hapticInitFailed;
    /** Attract the device towards the element with haptic id {@link #attractToHapticId}. */
    public boolean attractTo;
    public int attractToHapticId;
    /** Not read by the library: a pick-up always concerns the element it selected last. */
    public int pickUpHapticId;
    /** Request a fresh haptic id; the library answers in {@link #currentHapticId}. */
    public boolean newHapticId;
    /** Release the haptic id held in {@link #currentHapticId}. */
    public boolean dumpHapticId;
    public int currentHapticId;

    public native int initOmni(int width, int height);

    @Override
    protected int runNative(int width, int height) {
        return initOmni(width, height);
    }

    @Override
    protected boolean deviceInitFailed() {
        return hapticInitFailed;
    }

    @Override
    protected void clearDeviceInitFailed() {
        hapticInitFailed = false;
    }

    // The start-up request is an id request like the others: it is kept for the
    // first newHapticId(), and other id requests wait until the start has ended.
    @Override
    protected void requestFirstFrame() {
        spareHapticId = NO_ID;
        idRequestInFlight = true;
        newHapticId = true;
    }

    @Override
    protected boolean firstFrameServed() {
        return !newHapticId;
    }

    @Override
    protected void startEnded(boolean ready) {
        if (ready) spareHapticId = currentHapticId;
        endIdRequest();
    }

    private static final int NO_ID = Integer.MIN_VALUE;
    /** An id the library generated at start-up, not yet handed out. */
    private int spareHapticId = NO_ID;
    /** One id request at a time: both share currentHapticId. */
    private boolean idRequestInFlight;

    private void beginIdRequest() throws InterruptedException {
        while (idRequestInFlight) wait(WAIT_SLICE_MILLIS);
        idRequestInFlight = true;
    }

    private void endIdRequest() {
        idRequestInFlight = false;
        notifyAll();
    }

    /** A fresh haptic id from the library, for a new node or edge. */
    public synchronized int newHapticId() throws InterruptedException {
        beginIdRequest();
        try {
            if (spareHapticId != NO_ID) {
                int id = spareHapticId;
                spareHapticId = NO_ID;
                return id;
            }
            newHapticId = true;
            awaitAcknowledgement(() -> !newHapticId);
            // Read before endIdRequest lets another request write currentHapticId.
            return currentHapticId;
        } finally {
            endIdRequest();
        }
    }

    /** Gives a haptic id back to the library. */
    public synchronized void dumpHapticId(int hapticId) throws InterruptedException {
        beginIdRequest();
        try {
            currentHapticId = hapticId;
            dumpHapticId = true;
            awaitAcknowledgement(() -> !dumpHapticId);
        } finally {
            endIdRequest();
        }
    }

    /** Pulls the user towards the element; the library announces it with 't' once it is reached. */
    public synchronized void attractTo(int hapticId) {
        attractToHapticId = hapticId;
        attractTo = true;
    }

    /** Starts carrying the element the user selected last (answer to 'c'). */
    public synchronized void requestPickUp(int hapticId) {
        pickUpHapticId = hapticId;
        pickUp = true;
    }
}
