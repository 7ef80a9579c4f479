package veltra.tests.omni;

import veltra.testkit.Check;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/**
 * What Pellmoor's haptic frame renders on the simulated Omni: the plane slab, the edge
 * segments in each mode, the friction texture, and what happens when edges vanish or are
 * skipped. Each case is one child JVM.
 */
public class HapticFrameSuite {
    public static void main(String[] args) {
        Suite.run(HapticFrameSuite.class, args);
    }

    private static ChildJvm.Result run(String mode) {
        return HapticEventsSuite.run(HapticFrameScenario.class, mode);
    }

    private static void expect(ChildJvm.Result r, String key, String expected) {
        Check.equal(expected, r.value(key), key + "\n" + r.describe());
    }

    @Test
    public void thePlanesHoldTheProxyInTheSlab() {
        ChildJvm.Result r = run("slab");
        // An empty diagram still renders the two planes.
        expect(r, "emptyDiagramShapes", "2");
        // Each quad is captured through the window's view, which clips it to two triangles.
        expect(r, "lower", "HL_CONTACT HL_FRONT 2 1.0 0.0");
        expect(r, "upper", "HL_CONTACT HL_BACK 2 1.0");
        double above = Double.parseDouble(r.value("aboveProxyZ"));
        double below = Double.parseDouble(r.value("belowProxyZ"));
        double again = Double.parseDouble(r.value("backAboveProxyZ"));
        // Planes at +-0.005 world units; the proxy rests just inside each.
        Check.near(0.005, above, 1e-4, "proxy z with the stylus above the plane");
        Check.near(-0.005, below, 1e-4, "proxy z with the stylus below the plane");
        Check.near(0.005, again, 1e-4, "proxy z with the stylus above again");
        expect(r, "aboveTouched", "[" + r.value("upperId") + "]");
        expect(r, "belowTouched", "[" + r.value("lowerId") + "]");
        expect(r, "planeCommands", "");
    }

    @Test
    public void dottedEdgesHaveFrictionAndSolidOnesKeepIt() {
        ChildJvm.Result r = run("friction");
        // gain/magnitude of the friction effect; the dotted magnitude is the float 0.4.
        expect(r, "solidStaticFriction", "0.5/0.5");
        expect(r, "dottedStaticFriction", "0.0/0.0");
        expect(r, "atStart", "0.0/0.0");
        expect(r, "onDotted", "1.0/0.4000000059604645");
        expect(r, "crossingTouched", "true/true");
        expect(r, "atCrossing", "1.0/0.4000000059604645");
        expect(r, "onSolidOnly", "false/true");
        expect(r, "onSolid", "1.0/0.4000000059604645");
        expect(r, "offEdges", "[]");
        expect(r, "afterLeaving", "0.0/0.0");
        expect(r, "onNodeTouched", "true/true");
        expect(r, "onNode", "0.0/0.0");
        expect(r, "offNodeOnDotted", "1.0/0.4000000059604645");
    }

    @Test
    public void dashedEdgesHaveTheirOwnFriction() {
        ChildJvm.Result r = run("dashed");
        expect(r, "onDashed", "0.6/0.6");
        expect(r, "afterLeaving", "0.0/0.0");
    }

    /** The segments scenario's two edges as rendered whole, end to end. */
    private static final String WHOLE_SEGMENTS = "(0.5 -0.5)-(1.5 -0.5) | (1.0 -1.8)-(0.5 -1.5) (1.0 -1.8)-(1.5 -1.5)";

    @Test
    public void edgesStopShortOfNodesOnlyInTheModesThatShortenThem() {
        ChildJvm.Result r = run("segments");
        // Straight edge (0.5, -0.5) to (1.5, -0.5); bent edge from (0.5, -1.5) over the bend
        // (1, -1.8) to (1.5, -1.5). Shortened: 0.06 off each node end, none off the bend.
        String whole = WHOLE_SEGMENTS;
        String shortened = "(1.44 -0.5)-(0.56 -0.5) | (0.5514 -1.5309)-(1.0 -1.8) (1.4486 -1.5309)-(1.0 -1.8)";
        expect(r, "default", whole);
        expect(r, "heldState", "HOLDING");
        expect(r, "holding", shortened);
        expect(r, "afterDrop", whole);
        expect(r, "toggleOff", shortened);
        expect(r, "attractState", "PULLING");
        expect(r, "toggleOffAttracting", whole);
    }

    @Test
    public void aNodeDropRendersNoEdgeInTheNextFrameOnly() {
        ChildJvm.Result r = run("segments");
        expect(r, "drop", "m");
        expect(r, "framesWithoutEdges", "1");
        // Edges are back after the skipped frame, whole again.
        expect(r, "afterDrop", WHOLE_SEGMENTS);
    }

    @Test
    public void everySegmentOfALongEdgeReachesTheDevice() {
        // Hinting only the point count (5) would leave no room for the 8 vertices: the
        // feedback buffer overflows and the edge cannot be felt at all.
        ChildJvm.Result r = run("longEdge");
        expect(r, "segmentCount", "4");
        expect(r, "overflow", "false");
        expect(r, "touchedOnThirdSegment", "true");
        expect(r, "holder", "true");
    }

    @Test
    public void anEdgeThatLeavesTheDiagramIsForgotten() {
        ChildJvm.Result r = run("vanishingEdge");
        expect(r, "onEdge", "1.0/0.4000000059604645");
        expect(r, "lastTouchedEdgeIsIt", "true");
        expect(r, "lastTouchedEdgeAfter", "0");
        expect(r, "afterRemoval", "0.0/0.0");
    }

    @Test
    public void theAttractionPullsTowardsTheTargetUntilItIsReached() {
        ChildJvm.Result r = run("attraction");
        expect(r, "pull", "0.5/0.5");
        Check.isTrue(Double.parseDouble(r.value("directionError")) < 1e-6,
                "the pull points from the device to the target, as a unit vector\n" + r.describe());
        expect(r, "pulling", "PULLING");
        // Reached by touch: the usual announcement, the force stopped, the attraction idle.
        expect(r, "arrived", "s 1,t 1 IDLE stopped");
        // Requested for the node under the stylus: one 't', and no force is ever started.
        expect(r, "alreadyThere", "t 2 IDLE no pull");
    }

    @Test
    public void thePickUpSpringIsAnchoredAtTheProxyAndStoppedByTheDrop() {
        ChildJvm.Result r = run("spring");
        expect(r, "spring", "0.3/0.5");
        Check.isTrue(Double.parseDouble(r.value("anchorErrorMm")) < 1e-6,
                "anchor at the proxy's workspace position on z = 0\n" + r.describe());
        expect(r, "afterDrop", "IDLE stopped");
    }
}
