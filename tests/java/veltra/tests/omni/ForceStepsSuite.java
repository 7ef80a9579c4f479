package veltra.tests.omni;

import java.util.HashMap;
import java.util.Map;
import veltra.testkit.Check;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/**
 * With the hand held still, no event pushes it: at each event that switches a force on or
 * off, the Omni's output force changes by at most 0.4 N from one servo step to the next, and
 * the change is over within 150 ms, while the forces the events lead to stay what they were.
 * One child JVM per group of events (ForceStepsScenario).
 */
public class ForceStepsSuite {
    static final double LARGEST_STEP_N = 0.4;
    static final double SETTLE_MS = 150;

    public static void main(String[] args) {
        Suite.run(ForceStepsSuite.class, args);
    }

    private static final Map<String, ChildJvm.Result> runs = new HashMap<>();

    private static ChildJvm.Result run(String group) {
        return runs.computeIfAbsent(group, g -> {
            ChildJvm.Result r = HapticEventsSuite.run(ForceStepsScenario.class, g);
            Check.equal("0", r.value("nonFinite"), "servo steps whose force was not finite\n" + r.describe());
            return r;
        });
    }

    private static double number(ChildJvm.Result r, String key) {
        String v = r.value(key);
        Check.isTrue(v != null, key + " was not reported\n" + r.describe());
        return Double.parseDouble(v);
    }

    /** The force the event led to, once it had settled (N). */
    private static void settlesAt(ChildJvm.Result r, String event, double newtons, String what) {
        Check.near(newtons, number(r, event + ".final"), 0.01, what + "\n" + r.describe());
    }

    /** The event's force rose or fell smoothly, within the device's limit, and settled in time. */
    private static ChildJvm.Result smooth(String group, String event) {
        ChildJvm.Result r = run(group);
        double step = number(r, event + ".step");
        Check.isTrue(step <= LARGEST_STEP_N, event + ": a step of " + step + " N between two servo steps\n" + r.describe());
        double settle = number(r, event + ".settleMs");
        Check.isTrue(settle <= SETTLE_MS, event + ": settled after " + settle + " ms\n" + r.describe());
        double largest = number(r, event + ".largest");
        Check.isTrue(largest <= 3.3 + 1e-9, event + ": " + largest + " N, beyond the device's maximum\n" + r.describe());
        return r;
    }

    @Test
    public void theStartOfARunGivesNoForce() {
        smooth("start", "runStart");
    }

    @Test
    public void theAttractionGrowsToItsFullPull() {
        ChildJvm.Result r = smooth("attraction", "attractionStart");
        // Magnitude 0.5 of the device's 3.3 N.
        settlesAt(r, "attractionStart", 1.65, "the pull once it has grown");
        Check.equal("", r.value("attractionStart.commands"), "commands\n" + r.describe());
    }

    @Test
    public void whenFramesAreSlowThePullStillGrowsInSmallSteps() {
        ChildJvm.Result r = run("slowFrames");
        double step = number(r, "slowAttraction.step");
        Check.isTrue(step <= LARGEST_STEP_N, "a step of " + step + " N with frames 50 ms apart\n" + r.describe());
        // One change a frame, each at most a fifth of the pull.
        Check.isTrue(number(r, "slowAttraction.changes") >= 5, "the pull grew in at least 5 steps\n" + r.describe());
        settlesAt(r, "slowAttraction", 1.65, "the pull once it has grown");
    }

    @Test
    public void thePullFadesOutAfterTheArrivalIsAnnounced() {
        ChildJvm.Result r = smooth("attraction", "arrival");
        settlesAt(r, "arrival", 0, "no force once the pull has faded");
        Check.equal("s 1,t 1", r.value("arrival.commands"), "commands\n" + r.describe());
    }

    @Test
    public void thePullFadesOutWhenTheEditorRemovesTheTarget() {
        ChildJvm.Result r = smooth("attraction", "targetRemoved");
        settlesAt(r, "targetRemoved", 0, "no force once the pull has faded");
        Check.contains(r.stderr, "Attraction ended: no node or edge has the haptic id", "stderr\n" + r.describe());
    }

    @Test
    public void theCarrySpringFadesOutWhenTheEditorRemovesTheCarriedElement() {
        ChildJvm.Result r = smooth("pickUp", "carriedRemoved");
        Check.near(1.65, number(r, "carriedRemoved.largest"), 0.01, "the carry spring before the removal\n" + r.describe());
        settlesAt(r, "carriedRemoved", 0, "no force once the spring has faded");
    }

    @Test
    public void theCarrySpringGrowsWhenTheElementIsPickedUp() {
        ChildJvm.Result r = smooth("pickUp", "pickUpStart");
        // The node's constraint pulls 2 N towards its point, and the spring 0.3 N/mm over 2 mm.
        settlesAt(r, "pickUpStart", 2.6, "constraint and spring together");
        Check.equal("c 1", r.value("pickUpStart.commands"), "commands\n" + r.describe());
    }

    @Test
    public void theStretchedCarrySpringFadesOutAfterTheDrop() {
        ChildJvm.Result r = smooth("pickUp", "drop");
        // Stretched 40 mm at 0.3 N/mm, the spring pulled with its whole magnitude, 1.65 N.
        Check.near(1.65, number(r, "drop.largest"), 0.01, "the carry spring before the drop\n" + r.describe());
        settlesAt(r, "drop", 0, "no force once the spring has faded");
        Check.contains(r.value("drop.commands"), "m 1", "commands\n" + r.describe());
    }

    @Test
    public void switchingTheEdgesSoftAndFirmNextToAnEdge() {
        ChildJvm.Result r = smooth("edges", "edgeSoft");
        Check.equal("g 0", r.value("edgeSoft.commands"), "commands\n" + r.describe());
        r = smooth("edges", "edgeFirm");
        Check.equal("g 1", r.value("edgeFirm.commands"), "commands\n" + r.describe());
    }

    @Test
    public void aRebuildWithTheSameGeometryUnderTheHandChangesNothing() {
        ChildJvm.Result r = smooth("edges", "unchangedRebuild");
        Check.near(0, number(r, "unchangedRebuild.step"), 1e-9, "the force across the rebuild\n" + r.describe());
    }

    @Test
    public void theEditorRemovingTheEdgeUnderTheHand() {
        ChildJvm.Result r = smooth("edges", "edgeRemoved");
        Check.equal("u 0", r.value("edgeRemoved.commands"), "commands\n" + r.describe());
    }
}
