package veltra.tests.input;

import java.util.ArrayList;
import java.util.List;
import veltra.testkit.Check;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/**
 * Coordinates that are not finite, or huge, in nodes, edge points and attraction points,
 * and windows of no size: on both libraries every force the simulated device was handed is
 * finite and within its maximum, the library keeps serving, and each element it leaves out
 * is named once on standard error.
 */
public class BadInputSuite {
    public static void main(String[] args) {
        Suite.run(BadInputSuite.class, args);
    }

    private static ChildJvm.Result run(Class<?> scenario, String mode) {
        return ChildJvm.of(scenario, mode).run().assertNoCheckJniWarnings().assertExit(0);
    }

    private static void expectRows(ChildJvm.Result r, String serves, String library, String nodeName, String edgeName) {
        StringBuilder wrong = new StringBuilder();
        List<String> expectedErrors = new ArrayList<>();
        for (BadInput.Row row : BadInput.rows()) {
            String[][] expected = {
                {row.name() + ".nonFinite", "0"}, {row.name() + ".withinMax", "true"}, {row.name() + ".serves", serves},
            };
            for (String[] e : expected) {
                String actual = r.value(e[0]);
                if (!e[1].equals(actual)) wrong.append(String.format("  %s: expected <%s> but was <%s>%n", e[0], e[1], actual));
            }
            expectedErrors.add(library + ": " + (row.place().startsWith("node") ? nodeName : edgeName)
                    + " is left out of the haptic scene: its coordinates are not finite or beyond 1e+09");
        }
        Check.isTrue(wrong.length() == 0, "unexpected values:\n" + wrong + r.describe());
        Check.equal(expectedErrors, r.stderr.strip().lines().toList(), "one line per element left out, per row\n" + r.describe());
        Check.equal("0", r.value("result"), "the run ended cleanly\n" + r.describe());
    }

    @Test
    public void falconForcesStayFiniteAndWithinItsMaximum() {
        ChildJvm.Result r = run(veltra.tests.falcon.BadInputScenario.class, "rows");
        expectRows(r, "pulled, s 101|t 101", "Tarnwell", "node 1102 (haptic id 102)", "edge 1201 (haptic id 201)");
    }

    @Test
    public void omniForcesStayFiniteAndWithinItsMaximum() {
        ChildJvm.Result r = run(veltra.tests.omni.BadInputScenario.class, "rows");
        expectRows(r, "id, pulled, touched A", "Pellmoor", "node 2 (haptic id " + r.value("id.B") + ")",
                "edge 10 (haptic id " + r.value("id.E") + ")");
    }

    @Test
    public void windowsOfNoSizeGiveFiniteForces() {
        for (Class<?> scenario : List.of(veltra.tests.falcon.BadInputScenario.class, veltra.tests.omni.BadInputScenario.class)) {
            ChildJvm.Result r = run(scenario, "window0");
            Check.equal("0", r.value("window0.nonFinite"), "no force that is not finite\n" + r.describe());
            Check.equal("true", r.value("window0.withinMax"), "within the maximum\n" + r.describe());
            Check.equal("0", r.value("result"), "the run ended cleanly\n" + r.describe());
        }
    }
}
