package veltra.haptics;

/**
 * The Novint Falcon library. It rebuilds its haptic scene only when told that the
 * diagram changed ({@link #collectionsChanged}); elements are named by haptic id.
 */
public class Tarnwell extends Haptics {
    static {
        System.loadLibrary("Tarnwell");
    }

    /** Written true by the library when the device cannot be initialised. */
    public boolean initFailed;
    /** Set after any change of the nodes or edges; the library rebuilds and clears it. */
    public boolean collectionsChanged;
    /** Haptic id to attract the device towards; 0 means no request. Cleared by the library. */
    public int attractTo;

    public native int initFalcon(int width, int height);

    @Override
    protected int runNative(int width, int height) {
        return initFalcon(width, height);
    }

    @Override
    protected boolean deviceInitFailed() {
        return initFailed;
    }

    @Override
    protected void clearDeviceInitFailed() {
        initFailed = false;
    }

    // The first frame rebuilds the scene in any case (the window's first reshape).
    @Override
    protected void requestFirstFrame() {
        collectionsChanged = true;
    }

    @Override
    protected boolean firstFrameServed() {
        return !collectionsChanged;
    }

    /** Marks the diagram as changed; call under this object's monitor after editing it. */
    public synchronized void diagramChanged() {
        collectionsChanged = true;
    }

    public synchronized void attractTo(int hapticId) {
        attractTo = hapticId;
    }

    /** Confirms a pick-up of the element the user chose with button 1 (answer to 'c'). */
    public synchronized void requestPickUp() {
        pickUp = true;
    }
}
