package veltra.tests.falcon;

import java.util.ArrayList;
import java.util.List;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/**
 * The editor removes an element Tarnwell has chosen or carries: the carry ends, no command
 * names the element, and a drop names the element carried even when others were removed.
 * One child JVM per row.
 */
public class RemovedElementSuite {
    public static void main(String[] args) {
        Suite.run(RemovedElementSuite.class, args);
    }

    @Test
    public void aRemovedChoiceIsForgottenAndTheDropNamesWhatIsCarried() {
        // path, delay, the commands from the choice until the drop's press, the spring after the removal
        String[][] rows = {
            {"node", "0", "c 104|u 0", "none"},
            {"node", "1", "c 104|u 0", "none"},
            {"edge", "0", "c 201|u 0", "none"},
            {"edge", "1", "c 201|u 0", "none"},
            // 'g 3': the hand moves 250 pixels with B before it drops it.
            {"other", "0", "c 102|u 0|g 3|m 102 400.0 550.0 0.0 0.0", null},
            {"other", "1", "c 102|u 0|g 3|m 102 400.0 550.0 0.0 0.0", null},
            // The touched node goes, another comes within reach: news, not a silent change.
            {"swap", "0", "s 104|t 104|u 0|s 105|t 105", null},
            {"swap", "1", "s 104|t 104|u 0|s 105|t 105", null},
        };
        List<String> failures = new ArrayList<>();
        for (String[] row : rows) {
            ChildJvm.Result r = ChildJvm.of(RemovedElementScenario.class, row[0], row[1]).timeoutSeconds(120).run();
            List<String> wrong = new ArrayList<>();
            if (r.exitCode != 0) wrong.add("exit " + r.exitCode);
            try {
                r.assertNoCheckJniWarnings();
            } catch (AssertionError warning) {
                wrong.add("a CheckJNI warning");
            }
            if (!r.stderr.isBlank()) wrong.add("standard error is not empty");
            expect(wrong, "result", "0", r.value("result"));
            if (row[3] != null) expect(wrong, "spring", row[3], r.value("spring"));
            expect(wrong, "commands", row[2], r.value("commands"));
            expect(wrong, "next", "s 103|t 103", r.value("next"));
            if (!wrong.isEmpty()) failures.add(row[0] + " " + row[1] + ": " + String.join("; ", wrong) + "\n" + r.describe());
        }
        if (!failures.isEmpty())
            throw new AssertionError(failures.size() + " of " + rows.length + " rows failed:\n" + String.join("\n", failures));
    }

    private static void expect(List<String> wrong, String key, String expected, String actual) {
        if (!expected.equals(actual)) wrong.add(key + " <" + actual + ">, expected <" + expected + ">");
    }
}
