package veltra.tests.clicks;

import veltra.testkit.Check;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/** Elements that Java removes while the library still works with them end the run in order. */
public class FailureSuite {
    public static void main(String[] args) {
        Suite.run(FailureSuite.class, args);
    }

    private static void endsWith(String mode, String message) {
        ChildJvm.Result r = Runs.run(FailureScenario.class, mode);
        Check.notContains(r.stdout, "scenario=", mode + ": the library stops before the scenario ends\n" + r.describe());
        r.assertExit(255);
        Check.isTrue(r.stderrLines().contains(message), mode + ": the message on standard error\n" + r.describe());
    }

    @Test
    public void eachLookUpOfAClickEndsWithItsMessage() {
        String[][] rows = {
            {"selectRemovedNode", "Button 1 callback: Could not retrieve node from ID"},
            {"inspectRemovedEdge", "Button 1 callback: Could not retrieve edge from ID"},
            {"dropRemovedEdge", "Button 1 callback: Could not retrieve element from ID"},
        };
        for (String[] row : rows) endsWith(row[0], row[1]);
    }
}
