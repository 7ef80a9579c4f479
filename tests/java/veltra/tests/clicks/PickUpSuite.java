package veltra.tests.clicks;

import veltra.testkit.Suite;
import veltra.testkit.Test;

/**
 * Clicks through the simulated device with the demo's editor answering: selection, the
 * pick-up spring, carrying, the drop and its position, cancelling, and inspection.
 */
public class PickUpSuite {
    public static void main(String[] args) {
        Suite.run(PickUpSuite.class, args);
    }

    @Test
    public void aNodeIsSelectedCarriedDroppedWhereTheDeviceIsAndSelectedAgain() {
        Runs.passed(PickUpScenario.class, "node");
    }

    @Test
    public void anEdgeDropReportsWhereItWasPickedUp() {
        Runs.passed(PickUpScenario.class, "edge");
    }

    @Test
    public void aDoubleClickWhileCarryingInspectsAndCancels() {
        Runs.passed(PickUpScenario.class, "doubleClick");
    }

    @Test
    public void switchingTheEdgeModeOnWhileCarryingCancels() {
        Runs.passed(PickUpScenario.class, "button2");
    }

    @Test
    public void aDropOfAnElementJavaRemovedReportsNothing() {
        Runs.passed(PickUpScenario.class, "removed");
    }

    @Test
    public void theCarrySpringPullsTheHandBackToThePickUpPointAnywhereInTheWindow() {
        Runs.passed(PickUpScenario.class, "spring");
    }

    @Test
    public void aDoubleClickNamesTheTouchedNodeElseTheTouchedEdge() {
        Runs.passed(PickUpScenario.class, "inspect");
    }
}
