package veltra.tests.robust;

import java.util.ArrayList;
import java.util.List;
import veltra.testkit.Check;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/**
 * The libraries in the situations a real user meets (a covered or minimised window, a
 * restart, odd window sizes, races between the editor's threads): frames never stop and
 * nothing ends or hangs the editor's process. One JVM per library runs the whole table.
 */
public class RobustnessSuite {
    public static void main(String[] args) {
        Suite.run(RobustnessSuite.class, args);
    }

    private static ChildJvm.Result table(Class<?> scenario, String... rowNames) {
        return table(scenario, new String[0], rowNames);
    }

    // childArgs: the rows the scenario runs; none runs them all.
    private static ChildJvm.Result table(Class<?> scenario, String[] childArgs, String... rowNames) {
        ChildJvm.Result r = ChildJvm.of(scenario, childArgs).timeoutSeconds(240).run().assertNoCheckJniWarnings().assertExit(0);
        StringBuilder failed = new StringBuilder();
        for (String row : rowNames) {
            if (!"ok".equals(r.value("row." + row))) failed.append(row).append(": ").append(r.value("row." + row)).append('\n');
        }
        Check.isTrue(failed.length() == 0, "rows that failed:\n" + failed + r.describe());
        Check.notContains(r.stderr, "HL Error", "no HL error in any row");
        return r;
    }

    @Test
    public void pellmoorRows() {
        ChildJvm.Result r = table(OmniRobustnessScenario.class, "tinyWindow", "hugeWindow", "covered", "unmapped",
                "missingAttractionTarget", "idRequestsInOneFrame", "idRequestsFromTwoThreads", "otherLibrary",
                "sameHostTwice", "secondHostWhileRunning", "windowClosedByTheUser");
        Check.isTrue(r.stderrLines().contains("Pellmoor: the window was closed, the haptics run ends"),
                "the closed window is explained\n" + r.describe());
        Check.isTrue(r.stderrLines().contains("Pellmoor cannot start: it is running already"),
                "the second Pellmoor's refusal is explained\n" + r.describe());
        Check.isTrue(r.stderrLines().contains("Attraction ended: no node or edge has the haptic id " + OmniRobustnessScenario.MISSING_ID),
                "the missing target is named on stderr\n" + r.describe());
        Check.isTrue(r.stderrLines().contains("Tarnwell cannot start: another haptics library is running in this process"),
                "the refusal is explained on stderr\n" + r.describe());
    }

    @Test
    public void tarnwellRows() {
        List<String> rows = new ArrayList<>(List.of("tinyWindow", "hugeWindow", "covered", "unmapped",
                "dropAfterAnotherChoice", "otherLibrary", "sameHostTwice", "secondHostWhileRunning", "windowClosedByTheUser"));
        String[] childArgs = {};
        if ("screen".equals(System.getenv("VELTRA_FALCON_FRAMES"))) {
            // Frames are counted on the screen, where a covered or unmapped window shows none.
            rows.removeAll(List.of("covered", "unmapped"));
            childArgs = rows.toArray(new String[0]);
            System.out.println("Tarnwell rows covered and unmapped: run on the stand-in only");
        }
        ChildJvm.Result r = table(FalconRobustnessScenario.class, childArgs, rows.toArray(new String[0]));
        Check.isTrue(r.stderrLines().contains("Tarnwell: the window was closed, the haptics run ends"),
                "the closed window is explained\n" + r.describe());
        Check.isTrue(r.stderrLines().contains("Tarnwell cannot start: it is running already"),
                "the second Tarnwell's refusal is explained\n" + r.describe());
        Check.isTrue(r.stderrLines().contains("Pellmoor cannot start: another haptics library is running in this process"),
                "the refusal is explained on stderr\n" + r.describe());
    }

    // Thread.interrupt() on the haptics thread while commands flow ends the run, not the JVM.
    private static void interruptEndsTheRun(Class<?> scenario, String library) {
        ChildJvm.Result r = ChildJvm.of(scenario, "interrupted").timeoutSeconds(120).run().assertNoCheckJniWarnings()
                .assertExit(0);
        Check.equal("ok", r.value("row.interrupted"), "the row\n" + r.describe());
        Check.notContains(r.stdout, "Exception occurred!!!", "no failure reported");
        Check.notContains(r.stdout, "Could not call wait() on HapticListener", "no failure reported");
        Check.isTrue(r.stdoutLines().contains(library + ": the haptics thread was interrupted, the haptics run ends"),
                "the interrupted run is explained\n" + r.describe());
    }

    @Test
    public void pellmoorInterruptedWhileCommandsFlow() {
        interruptEndsTheRun(OmniRobustnessScenario.class, "Pellmoor");
    }

    @Test
    public void tarnwellInterruptedWhileCommandsFlow() {
        interruptEndsTheRun(FalconRobustnessScenario.class, "Tarnwell");
    }

    @Test
    public void startWaitsForTheOutcomeThroughWakeUps() {
        ChildJvm.Result r = ChildJvm.of(OmniRobustnessScenario.class, "spuriousStart").env("VELTRA_SIM_OMNI", "absent")
                .run().assertNoCheckJniWarnings().assertExit(0);
        Check.equal("ok", r.value("row.spuriousStart"), "the row\n" + r.describe());
    }
}
