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

    /** A fresh haptic id from the library, for a new node or edge. */
    public synchronized int newHapticId() throws InterruptedException {
        newHapticId = true;
        awaitAcknowledgement(() -> !newHapticId);
        return currentHapticId;
    }

    /** Gives a haptic id back to the library. */
    public synchronized void dumpHapticId(int hapticId) throws InterruptedException {
        currentHapticId = hapticId;
        dumpHapticId = true;
        awaitAcknowledgement(() -> !dumpHapticId);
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
