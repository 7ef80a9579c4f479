package veltra.tests.clicks;

import java.util.regex.Pattern;
import veltra.testkit.Check;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/**
 * The idle callback's report of queued HL errors, read from a run's standard error. The
 * second line of each HD block is the device library's own text for the code.
 */
public class ErrorReportSuite {
    public static void main(String[] args) {
        Suite.run(ErrorReportSuite.class, args);
    }

    private static final String TEXT = "[^\n]*\n";

    private static String streamBlock(String hlCode, String name, String handle, String code, int internal) {
        return "HL Error: " + hlCode + "\nHD Error : " + name + "\n" + TEXT + "HHD: " + handle + "\nError Code: " + code
                + "\nInternal Error Code: " + internal + "\n\n";
    }

    private static String printedBlock(String name, String handle, String code, int internal) {
        return "HD Error: " + name + "\n" + TEXT + "HHD: " + handle + "\nError Code: " + code + "\nInternal Error Code: "
                + internal + "\nMessage: Device error\n\n";
    }

    private static ChildJvm.Result run(String mode) {
        ChildJvm.Result r = Runs.run(ErrorScenario.class, mode).assertExit(0);
        Check.contains(r.stdout, "scenario=passed", "the scenario's checks");
        return r;
    }

    private static void matchesExactly(String pattern, String stderr) {
        // Nothing before the first block, nothing after the last: idle calls with an empty
        // queue print nothing.
        Check.isTrue(Pattern.compile(pattern).matcher(stderr).matches(), "standard error, expected\n" + pattern + "\nbut was\n" + stderr);
    }

    @Test
    public void threeQueuedErrorsGiveThreeBlocksInOrderAndOneDeviceReportAndOneE() {
        ChildJvm.Result r = run("three");
        matchesExactly(streamBlock("HL_INVALID_VALUE", "HD_INVALID_ENUM", "1", "100", 3)
                + streamBlock("HL_DEVICE_ERROR", "HD_COMM_ERROR", "7", "302", -42)
                + printedBlock("HD_COMM_ERROR", "7", "302", -42)
                // 'e' reaches Java after the device error's block, before the next error is fetched.
                + "listener took 'e' with 1 HL errors still queued\n"
                + streamBlock("HL_INVALID_OPERATION", "HD_INVALID_INPUT_TYPE", "a", "103", 12), r.stderr);
        Check.equal(1L, r.stdoutLines().stream().filter("sending error message to haptic listener"::equals).count(),
                "the line before the 'e' command, on standard output");
        Check.equal("1", r.value("eCommands"), "'e' commands");
    }

    @Test
    public void anUnknownCodeAndHandle255InBothForms() {
        ChildJvm.Result r = run("unknown");
        matchesExactly(streamBlock("HL_DEVICE_ERROR", "Unknown Error Code", "ff", "202", -5)
                + printedBlock("Unknown Error Code", "FF", "202", -5)
                + "listener took 'e' with 0 HL errors still queued\n", r.stderr);
        Check.equal("1", r.value("eCommands"), "'e' commands");
    }
}
