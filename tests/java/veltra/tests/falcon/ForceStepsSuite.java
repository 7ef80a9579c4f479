package veltra.tests.falcon;

import java.util.ArrayList;
import java.util.List;
import veltra.testkit.Check;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/**
 * With the hand held still, every change of Tarnwell's force scene reaches the new force
 * smoothly: no change between two consecutive haptics loops above 0.2 N (for a loop the
 * machine held up, 0.2 N per millisecond of its period), settled within 150 ms a switch, and a
 * rebuild that keeps the geometry under the hand does not change the force at all. One
 * child JVM runs ForceStepsScenario; this side checks what it prints.
 */
public class ForceStepsSuite {
    static final double LARGEST_STEP = 0.2;
    static final double LONGEST_SETTLE_MILLIS = 150;

    public static void main(String[] args) {
        Suite.run(ForceStepsSuite.class, args);
    }

    @Test
    public void everyChangeOfTheSceneIsReachedSmoothly() {
        ChildJvm.Result r = ChildJvm.of(ForceStepsScenario.class).timeoutSeconds(120).run()
                .assertNoCheckJniWarnings().assertExit(0);
        Check.equal("", r.stderr.strip(), "nothing on standard error\n" + r.describe());
        Check.equal("0", r.value("result"), "result\n" + r.describe());
        // Each row: the event, the commands it must send (the event really happened) and the
        // switches it makes (a second change during a blend waits for it, then blends).
        String[][] rows = {
            {"start", "s 201|t 201", "1"}, {"unchanged", "", "1"}, {"soft-to-firm", "g 1", "1"},
            {"edge-removed", "u 0", "1"}, {"edge-added", "s 201|t 201", "1"}, {"firm-to-soft", "g 0", "1"},
            {"two-changes", "g 1|u 0", "2"}, {"attraction-start", "", "1"}, {"attraction-end", "s 106|t 106", "1"},
            {"pickup", "", "1"}, {"drop", "m 101 600.0 308.0 0.0 0.0|s 101|t 101", "1"},
        };
        Check.equal(ForceStepsScenario.EVENTS.size(), rows.length, "one row per event");
        List<String> wrong = new ArrayList<>();
        for (String[] row : rows) {
            String e = row[0];
            double paced = number(r, e + ".paced");
            double settle = number(r, e + ".settle");
            double change = Math.abs(number(r, e + ".to") - number(r, e + ".from"));
            if (!row[1].equals(r.value(e + ".commands")))
                wrong.add(e + ": commands <" + r.value(e + ".commands") + ">, expected <" + row[1] + ">");
            if (paced > LARGEST_STEP) wrong.add(String.format("%s: a step of %.3f N between two loops", e, paced));
            if (settle > LONGEST_SETTLE_MILLIS * Integer.parseInt(row[2]))
                wrong.add(String.format("%s: settled after %.1f ms", e, settle));
            if (e.equals("unchanged")) {
                if (number(r, e + ".step") > 1e-6) wrong.add("unchanged: the force moved by " + r.value(e + ".step") + " N");
            } else if (change < 0.05) {
                wrong.add(String.format("%s: the force changed by only %.3f N: the event did not happen", e, change));
            }
        }
        Check.isTrue(wrong.isEmpty(), String.join("\n", wrong) + "\n" + r.describe());
    }

    private static double number(ChildJvm.Result r, String key) {
        String v = r.value(key);
        if (v == null) throw new AssertionError("no " + key + "\n" + r.describe());
        return Double.parseDouble(v);
    }
}
