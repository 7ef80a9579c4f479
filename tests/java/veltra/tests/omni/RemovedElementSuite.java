package veltra.tests.omni;

import java.util.ArrayList;
import java.util.List;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/**
 * The editor removes the element a device report names, in the frame of the report or in
 * the frame after: Pellmoor goes on as if the element had never been touched or chosen,
 * and the next touch is announced as usual. One child JVM per row.
 */
public class RemovedElementSuite {
    public static void main(String[] args) {
        Suite.run(RemovedElementSuite.class, args);
    }

    @Test
    public void anElementRemovedUnderTheHandNeverEndsTheRun() {
        // path, delay in frames, the commands until the removal has settled, the spring after it,
        // and how the element goes (removed from its list unless "replace")
        String[][] rows = {
            {"touchNode", "0", "", null},
            {"touchNode", "1", "s 4,t 4,u 0", null},
            {"touchEdge", "0", "", null},
            {"touchEdge", "1", "s 10,t 10,u 0", null},
            {"lateEdge", "0", "s 1,t 1,u 0", null},
            {"lateEdge", "1", "s 1,t 1,u 0,t 10,s 10,u 0", null},
            {"select", "0", "s 4,t 4,u 0", null},
            {"select", "1", "s 4,t 4,c 4,u 0", null},
            {"inspect", "0", "s 4,t 4,u 0", null},
            {"inspect", "1", "s 4,t 4,i 4,u 0", null},
            {"carry", "0", "s 4,t 4,c 4,u 0", "none"},
            {"carry", "1", "s 4,t 4,c 4,u 0", "none"},
            // The editor puts a new list without the element in place of the old one.
            {"touchNode", "0", "", null, "replace"},
            {"touchEdge", "0", "", null, "replace"},
            {"lateEdge", "0", "s 1,t 1,u 0", null, "replace"},
            {"select", "0", "s 4,t 4,u 0", null, "replace"},
            {"inspect", "0", "s 4,t 4,u 0", null, "replace"},
            {"carry", "0", "s 4,t 4,c 4,u 0", "none", "replace"},
        };
        List<String> failures = new ArrayList<>();
        for (String[] row : rows) {
            String list = row.length > 4 ? row[4] : "remove";
            String name = row[0] + " " + row[1] + " " + list;
            ChildJvm.Result r = ChildJvm.of(RemovedElementScenario.class, row[0], row[1], list).timeoutSeconds(120).run();
            List<String> wrong = new ArrayList<>();
            if (r.exitCode != 0) wrong.add("exit " + r.exitCode);
            try {
                r.assertNoCheckJniWarnings();
            } catch (AssertionError warning) {
                wrong.add("a CheckJNI warning");
            }
            if (r.stderr.contains("Could not")) wrong.add("a failure message");
            if (!"0".equals(r.value("result"))) wrong.add("initOmni's result " + r.value("result"));
            expect(wrong, "during", row[2], r.value("during"));
            if (row[3] != null) expect(wrong, "spring", row[3], r.value("spring"));
            expect(wrong, "next", "s 2,t 2", r.value("next"));
            if (!wrong.isEmpty()) failures.add(name + ": " + String.join("; ", wrong) + "\n" + r.describe());
        }
        if (!failures.isEmpty())
            throw new AssertionError(failures.size() + " of " + rows.length + " rows failed:\n" + String.join("\n", failures));
    }

    private static void expect(List<String> wrong, String key, String expected, String actual) {
        if (!expected.equals(actual)) wrong.add(key + " <" + actual + ">, expected <" + expected + ">");
    }
}
