package veltra.tests.omni;

import veltra.testkit.Check;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/**
 * Touch, motion and button events of Pellmoor through the simulated Omni: the commands Java
 * receives when the stylus moves and its buttons are pressed. Each case is one child JVM.
 */
public class HapticEventsSuite {
    public static void main(String[] args) {
        Suite.run(HapticEventsSuite.class, args);
    }

    /** A run of the scenario that ended cleanly, without CheckJNI warnings or HL errors. */
    static ChildJvm.Result run(Class<?> scenario, String mode) {
        ChildJvm.Result r = ChildJvm.of(scenario, mode).run().assertNoCheckJniWarnings().assertExit(0);
        Check.equal("0", r.value("result"), "initOmni's result\n" + r.describe());
        Check.notContains(r.stderr, "HL Error", "a normal run raises no HL error");
        return r;
    }

    private static void expect(ChildJvm.Result r, String key, String expected) {
        Check.equal(expected, r.value(key), key + "\n" + r.describe());
    }

    @Test
    public void touchingANodeAnnouncesItAndLeavingItSendsOneU() {
        ChildJvm.Result r = run(HapticEventsScenario.class, "node");
        expect(r, "touch", "s 7,t 7");
        expect(r, "leave", "u 0");
    }

    @Test
    public void anEdgeTouchedOnANodeWaitsUntilTheStylusLeavesTheNode() {
        // Toggle on: nothing for the edge while on the node; once the stylus has moved on
        // along the edge, the node is left ('u') and the edge announced, 't' before 's'.
        ChildJvm.Result r = run(HapticEventsScenario.class, "edgeFromNode");
        expect(r, "onNode", "s 1,t 1");
        expect(r, "alongEdge", "u 0,t 10,s 10");
        expect(r, "leave", "u 0");
    }

    @Test
    public void withTheToggleOffAnEdgeTouchedOnANodeSendsP() {
        ChildJvm.Result r = run(HapticEventsScenario.class, "edgeFromNodeToggleOff");
        expect(r, "before", "g 0");
        expect(r, "onNode", "s 1,t 1,p 10");
        expect(r, "alongEdge", "u 0,t 10,s 10");
        expect(r, "leave", "u 0");
    }

    @Test
    public void leavingAnElementThatWasNeverAnnouncedSendsNothing() {
        ChildJvm.Result r = run(HapticEventsScenario.class, "unannounced");
        expect(r, "onNode", "s 1,t 1");
        expect(r, "edgeTouched", "true");
        // Both are left in one move: one 'u', for the announced node only.
        expect(r, "leave", "u 0");
        expect(r, "edgeTouchedAfter", "false");
    }

    @Test
    public void theAttractionTargetIsAnnouncedEvenOnANode() {
        ChildJvm.Result r = run(HapticEventsScenario.class, "attractionTarget");
        expect(r, "onNode", "s 1,t 1,s 10,t 10");
    }

    @Test
    public void button2FlipsTheEdgeModeAnywhereAndButton1OnAPlaneSelectsNothing() {
        ChildJvm.Result r = run(HapticEventsScenario.class, "button2");
        // The toggle starts on: the first press reports 0, the second 1; edges follow (mm).
        expect(r, "snapAtStart", "20.0");
        expect(r, "firstPress", "g 0");
        expect(r, "snapAfterFirst", "3.5");
        expect(r, "secondPress", "g 1");
        expect(r, "snapAfterSecond", "20.0");
        expect(r, "onPlane", "1");
        expect(r, "button2OnPlane", "g 0");
        // HL may name the plane in a press on an element too, so the press is a click
        // whatever shape it names; here the click finds nothing to select.
        expect(r, "button1OnPlaneClicks", "1");
        expect(r, "button1OnPlaneCommands", "");
        expect(r, "touchedInFreeSpace", "0");
        expect(r, "button1FreeClicks", "1");
        expect(r, "button1FreeCommands", "");
    }

    @Test
    public void clicksAreTimedInRealMilliseconds() {
        ChildJvm.Result r = run(HapticEventsScenario.class, "clickTiming");
        // "<ms from the press to the 'c'> ms <commands>"; the library's clock counts whole
        // milliseconds, so the window may close at 199 ms of the test's finer clock.
        String single = r.value("single");
        Check.isTrue(single != null && single.matches("\\d+ ms c 5"), "a single press selects the node\n" + r.describe());
        long ms = Long.parseLong(single.substring(0, single.indexOf(' ')));
        Check.isTrue(ms >= 199 && ms < 260, "single click after " + ms + " ms\n" + r.describe());
        // Presses 150 ms apart are one double click, 300 ms apart two single clicks.
        expect(r, "double", "i 5");
        expect(r, "apart", "c 5,c 5");
    }

    @Test
    public void whileAnElementIsHeldMotionIsReportedAndButton2CancelsOnlyWhenTurningOn() {
        ChildJvm.Result r = run(HapticEventsScenario.class, "held");
        // pickUpState and running springs.
        expect(r, "pickedUp", "HOLDING 1");
        // Ten motion events while held: every fifth reports 'g' 3.
        expect(r, "motionReports", "2");
        // Turning the toggle off leaves the pick-up going; turning it on cancels it (stopping,
        // then idle after the next frame stopped the spring), without an 'm'.
        expect(r, "toggleOff", "g 0 HOLDING true 1");
        expect(r, "toggleOn", "g 1 IDLE false 0");
        // A press while a pick-up is pending is resolved in the frame that takes it, not
        // 200 ms later (counted in frames: on a busy machine milliseconds say little).
        String frames = r.value("dropFrames");
        Check.isTrue(frames != null && !frames.equals("none") && Long.parseLong(frames) <= 1,
                "the drop does not wait for the double-click window: " + frames + " frames, "
                        + r.value("dropDelayMs") + " ms\n" + r.describe());
    }

    @Test
    public void touchingAShapeJavaDoesNotKnowIsNoTouchAndTheRunGoesOn() {
        ChildJvm.Result r = run(HapticEventsScenario.class, "unknownShape");
        expect(r, "touching", "now");
        expect(r, "touched", "true");
        expect(r, "commands", "");
        Check.notContains(r.stderr, "Touch Call Back: Could not retrieve element from ID", "message on stderr");
        expect(r, "still", "running");
    }
}
