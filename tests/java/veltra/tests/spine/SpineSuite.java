package veltra.tests.spine;

import java.io.File;
import veltra.testkit.Check;
import veltra.testkit.ChildJvm;
import veltra.testkit.MutantHost;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/** Start-up, requests and shutdown of Pellmoor, each in a JVM of its own. */
public class SpineSuite {
    public static void main(String[] args) {
        Suite.run(SpineSuite.class, args);
    }

    private static ChildJvm.Result run(String... args) {
        return ChildJvm.of(SpineScenario.class, args).run().assertNoCheckJniWarnings();
    }

    @Test
    public void startupSucceedsAndShutsDownCleanly() {
        ChildJvm.Result r = run("startup").assertExit(0);
        Check.equal("true", r.value("ready"), "the waiting thread wakes to a ready device");
        Check.equal("false", r.value("hapticInitFailed"), "hapticInitFailed");
        Check.equal("0", r.value("result"), "initOmni's result after a shutdown");
        Check.isTrue(r.stdoutLines().contains("Omni Haptic device successfully initialized"), "success line\n" + r.describe());
        Check.isTrue(r.stdoutLines().contains("freeing haptic resources"), "clean-up line\n" + r.describe());
        Check.notContains(r.stderr, "HL Error", "a normal run raises no HL error");
        Check.notContains(r.stdout, "Exception occurred!!!", "no pending exception on a normal run");
    }

    @Test
    public void absentDeviceIsReportedToTheWaitingThread() {
        ChildJvm.Result r = ChildJvm.of(SpineScenario.class, "startup").env("VELTRA_SIM_OMNI", "absent").run()
                .assertNoCheckJniWarnings().assertExit(0);
        Check.equal("false", r.value("ready"), "ready");
        Check.equal("true", r.value("hapticInitFailed"), "hapticInitFailed reads true when the thread wakes");
        Check.equal("-1", r.value("result"), "initOmni's result");
        Check.isTrue(r.stdoutLines().contains("Failed to initialize Omni Haptic device"), "failure line\n" + r.describe());
        Check.notContains(r.stdout, "freeing haptic resources", "no clean-up without a main loop");
    }

    @Test
    public void hapticIdsAreFreshAndReleasedInOrder() {
        ChildJvm.Result r = run("ids").assertExit(0);
        Check.isTrue(!r.value("first").equals(r.value("second")), "two requests give two ids\n" + r.describe());
        // Both flags in one frame: the id in currentHapticId is released first, then a fresh one comes.
        String together = r.value("together");
        Check.isTrue(!together.equals(r.value("first")) && !together.equals(r.value("second")),
                "a fresh id is written to currentHapticId\n" + r.describe());
        Check.notContains(r.stderr, "HL Error", "releasing the named id, then generating one, is no HL error");
    }

    @Test
    public void shutdownIsServedAloneWhenOtherFlagsAreSet() {
        ChildJvm.Result r = run("shutdownWithFlags").assertExit(0);
        Check.equal("true,true,true,true", r.value("flagsAfter"), "the other flags stay set");
        Check.equal("0", r.value("result"), "result");
        Check.isTrue(r.stdoutLines().contains("freeing haptic resources"), "clean-up\n" + r.describe());
    }

    @Test
    public void aCommandWritesAllSixFieldsAndHoldsTheHapticsThread() {
        ChildJvm.Result r = run("listener").assertExit(0);
        // Button 2 turns the edge mode off first: 'g' with 0, and every coordinate 0.
        Check.equal("g,0,0.0,0.0,0.0,0.0", r.value("command"), "the six fields of the command");
        Check.equal("0", r.value("framesDuringHandler"), "no frame runs while Java holds the command");
    }

    @Test
    public void anInterruptedWaitEndsTheRunAsAShutdownDoes() {
        ChildJvm.Result r = run("interrupt").assertExit(0);
        Check.equal("g", r.value("command"), "the command sent is still taken");
        Check.equal("0", r.value("result"), "initOmni's result");
        Check.notContains(r.stdout, "Exception occurred!!!", "no failure reported");
        Check.notContains(r.stdout + r.stderr, "java.lang.InterruptedException", "no exception described");
        Check.isTrue(r.stdoutLines().contains("freeing haptic resources"), "clean-up line\n" + r.describe());
        Check.isTrue(r.stdoutLines().contains("Pellmoor: the haptics thread was interrupted, the haptics run ends"),
                "the interrupted run is explained\n" + r.describe());
    }

    @Test
    public void tenThousandFramesKeepLocalReferencesFlat() {
        // CheckJNI warns when a native frame's local references grow past its capacity.
        ChildJvm.Result r = ChildJvm.of(SpineScenario.class, "frames", "10000").timeoutSeconds(300).run()
                .assertNoCheckJniWarnings().assertExit(0);
        Check.equal("done", r.value("frames"), "all frames ran");
        Check.notContains(r.stderr, "HL Error", "no HL error in a long run");
    }

    @Test
    public void aThrowingListSizeEndsThroughTheJniCheck() {
        ChildJvm.Result r = run("listThrows").assertExit(255);
        Check.contains(r.stdout, "Exception occurred!!!\nCould not call ArrayList<Node>.size()\n", "message on stdout");
        Check.contains(r.stdout + r.stderr, "java.lang.IllegalStateException: size is broken", "the exception is described");
    }

    /** A host lacking one member the library binds: exit 255 with that member's message. */
    @Test
    public void missingMembersEndWithTheirMessages() {
        String[][] rows = {
            {"veltra.haptics.Pellmoor", "newHapticId", "failed to find the newHapticId field id"},
            {"veltra.haptics.Pellmoor", "currentHapticId", "failed to find the currentHapticId field"},
            {"veltra.haptics.Pellmoor", "pickUpHapticId", "failed to find pickUpHapticId field id"},
            {"veltra.haptics.Haptics", "shutdown", "failed to find the shutdownfieldId field id"},
            {"veltra.haptics.Haptics", "hapticListener", "failed to find the hapticListenerThread field id"},
            {"veltra.haptics.HapticListenerThread", "diagramElementID", "failed to find the diagramElement field id of the hapticListener class"},
            {"veltra.haptics.HapticListenerThread", "startY", "failed to find the startY field id of the hapticListener class"},
            {"veltra.haptics.Haptics", "currentNodes", "failed to find the node list field id"},
            {"veltra.haptics.Haptics", "getEdgeFromID", "failed to get getEdgeFromID of the Haptics class"},
            {"veltra.haptics.Node", "hapticId", "Could not find the node hapticId field ID"},
            {"veltra.haptics.Edge", "adjMatrix", "Could not find edge adjMatrix field ID"},
        };
        StringBuilder failures = new StringBuilder();
        for (String[] row : rows) {
            File classes = MutantHost.withRenamed(row[0], row[1]);
            ChildJvm.Result r = ChildJvm.of(SpineScenario.class, "startup").classesFirst(classes).run().assertNoCheckJniWarnings();
            if (r.exitCode != 255 || !r.stderrLines().contains(row[2]))
                failures.append(row[0]).append('.').append(row[1]).append(": ").append(r.describe()).append('\n');
        }
        Check.isTrue(failures.length() == 0, "rows that did not end as expected:\n" + failures);
    }
}
