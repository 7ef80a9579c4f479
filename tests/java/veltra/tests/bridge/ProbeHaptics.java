package veltra.tests.bridge;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import veltra.haptics.Edge;
import veltra.haptics.Haptics;
import veltra.haptics.Node;

/**
 * A Haptics object for the bridge's tests: the host's own look-ups, watched. Each look-up
 * notes whether its caller (the haptics thread) held this object's monitor, and can be
 * made to throw. Never started: the probe library plays the native side.
 */
public class ProbeHaptics extends Haptics {
    /** Thread.holdsLock(this) at each getNodeFromID / getEdgeFromID call, in order. */
    public final List<Boolean> monitorHeldInLookUps = Collections.synchronizedList(new ArrayList<>());
    /** When set, both look-ups throw this. */
    public volatile RuntimeException lookUpFailure;

    @Override
    public Node getNodeFromID(int hapticId) {
        lookedUp();
        return super.getNodeFromID(hapticId);
    }

    @Override
    public Edge getEdgeFromID(int hapticId) {
        lookedUp();
        return super.getEdgeFromID(hapticId);
    }

    private void lookedUp() {
        monitorHeldInLookUps.add(Thread.holdsLock(this));
        RuntimeException failure = lookUpFailure;
        if (failure != null) throw failure;
    }

    @Override
    protected int runNative(int width, int height) {
        throw new UnsupportedOperationException("the probe library plays the native side");
    }

    @Override
    protected boolean deviceInitFailed() {
        return false;
    }

    @Override
    protected void clearDeviceInitFailed() {
    }

    @Override
    protected void requestFirstFrame() {
    }

    @Override
    protected boolean firstFrameServed() {
        return false;
    }
}
