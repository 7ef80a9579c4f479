package veltra.tests.clicks;

import veltra.testkit.Suite;
import veltra.testkit.Test;

/** The pull towards an element that Java names, through the simulated device's forces and touches. */
public class AttractionSuite {
    public static void main(String[] args) {
        Suite.run(AttractionSuite.class, args);
    }

    @Test
    public void aRequestPullsAlongTheUnitVectorFollowsTheTargetAndStopsWhenTouched() {
        Runs.passed(AttractionScenario.class, "pull");
    }

    @Test
    public void aRequestForTheTouchedElementGivesOneLoneTAndNoForce() {
        Runs.passed(AttractionScenario.class, "touched");
    }

    @Test
    public void aSecondRequestWhilePullingRetargetsWithoutRestarting() {
        Runs.passed(AttractionScenario.class, "retarget");
    }

    @Test
    public void edgesRunIntoTheirNodesWhileAttracting() {
        Runs.passed(AttractionScenario.class, "edges");
    }
}
