package veltra.tests.clicks;

import veltra.testkit.Check;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/**
 * Elements that Java removes while the library still works with them: the library goes on
 * as if they had never been touched or chosen, and no command names them.
 */
public class FailureSuite {
    public static void main(String[] args) {
        Suite.run(FailureSuite.class, args);
    }

    private static void goesOn(String mode, String message, String commands) {
        ChildJvm.Result r = Runs.passed(FailureScenario.class, mode);
        Check.isTrue(!r.stderrLines().contains(message), mode + ": no failure message\n" + r.describe());
        Check.equal(commands, r.value("commands"), mode + ": the commands of the run\n" + r.describe());
    }

    @Test
    public void aClickOnAnElementJustRemovedNamesNothingAndTheRunGoesOn() {
        String[][] rows = {
            // A touched; the presses and 'g 0' in one frame, A removed on 'g': no 'c', A left.
            {"selectRemovedNode", "Button 1 callback: Could not retrieve node from ID", "s1 t1 g0 u0"},
            // AB touched from free space; a double click and 'g 0', AB removed on 'g': no 'i'.
            {"inspectRemovedEdge", "Button 1 callback: Could not retrieve edge from ID", "s1 t1 u0 s10 t10 g0 u0"},
            // The drop looks the carried edge up once: it is still there, and the drop names it.
            {"dropRemovedEdge", "Button 1 callback: Could not retrieve element from ID", "s10 t10 c10 u0 s11 t11 u0 m10"},
        };
        for (String[] row : rows) goesOn(row[0], row[1], row[2]);
    }
}
