package veltra.tests.clicks;

import veltra.testkit.Check;
import veltra.testkit.ChildJvm;

/** Starting the scenarios of this package in child JVMs. */
final class Runs {
    private Runs() {
    }

    static ChildJvm.Result run(Class<?> scenario, String... args) {
        return ChildJvm.of(scenario, args)
                .jvmOption("-Dveltra.artifacts=" + System.getProperty("veltra.artifacts", "build/test-artifacts"))
                .timeoutSeconds(120)
                .run()
                .assertNoCheckJniWarnings();
    }

    /** A scenario that passed its own checks and raised no HL error. */
    static ChildJvm.Result passed(Class<?> scenario, String... args) {
        ChildJvm.Result r = run(scenario, args).assertExit(0);
        Check.contains(r.stdout, "scenario=passed", "the scenario's checks");
        // The idle callback reports nothing while the HL error queue stays empty.
        Check.notContains(r.stderr, "HL Error", "standard error of a run without HL errors");
        return r;
    }
}
