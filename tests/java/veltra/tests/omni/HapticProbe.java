package veltra.tests.omni;

/**
 * What the haptic-frame and event tests observe inside a running Pellmoor. The natives
 * exist only in the tests' probe build of libPellmoor (build/probe-lib, which the suites
 * registered with PROBES put first on java.library.path); they are found there because the
 * library is loaded by the same class loader, so a {@link veltra.haptics.Pellmoor} must
 * have been created first. Every call may come from any thread; the library guards its side with a lock.
 */
public final class HapticProbe {
    private HapticProbe() {
    }

    /** Haptic frames rendered so far (completed HapticScene::renderFrame calls). */
    public static native long frames();

    /** Seconds spent inside HapticScene::renderFrame so far. */
    public static native double renderFrameSeconds();

    /**
     * Seconds spent inside the frame's hlEndFrame so far: on the simulated Omni, where the
     * proxy is resolved against the frame's shapes.
     */
    public static native double endFrameSeconds();

    /** Seconds spent inside the frame's hlBeginShape and hlEndShape calls so far. */
    public static native double shapeCallSeconds();

    /** Frames that rendered no edge because a node had just been dropped. */
    public static native long edgeSkips();

    /** Click polls so far, then the single and the double clicks they resolved. */
    public static native long[] clicks();

    /** The scene's touch state as the latest click poll left it; see {@link Scene}. */
    public static native long[] scene();

    /** The scene's attraction, in the order of the library's PullStage (TargetPull.h). */
    public enum AttractState { IDLE, REQUESTED, PULLING, STOPPING }

    /** The scene's pick-up, in the order of the library's CarryStage (CarrySpring.h). */
    public enum PickUpState { IDLE, REQUESTED, HOLDING, STOPPING }

    /** A readable copy of {@link #scene()}; haptic ids as HL gives them. */
    public record Scene(long lastTouchedNode, long lastTouchedEdge, long announcedElement, int lastTouchedEdgeStipple,
                        boolean lastTouchedEdgeReleased, boolean nodeTouchPending, boolean button2Toggle,
                        AttractState attractState, PickUpState pickUpState, boolean pickUpPending,
                        boolean skipEdgesOnce) {
        public static Scene now() {
            long[] v = scene();
            return new Scene(v[0], v[1], v[2], (int) v[3], v[4] != 0, v[5] != 0, v[6] != 0,
                    AttractState.values()[(int) v[7]], PickUpState.values()[(int) v[8]], v[9] != 0, v[10] != 0);
        }
    }

    public static long singleClicks() {
        return clicks()[1];
    }

    public static long doubleClicks() {
        return clicks()[2];
    }

    /** Waits until n more haptic frames have been rendered. */
    public static void awaitFrames(int n) throws InterruptedException {
        long target = frames() + n;
        long deadline = System.currentTimeMillis() + 20_000;
        while (frames() < target) {
            if (System.currentTimeMillis() > deadline)
                throw new IllegalStateException("only " + frames() + " of " + target + " haptic frames were rendered");
            Thread.sleep(1);
        }
    }
}
