package veltra.tests.falcon;

import veltra.testkit.Check;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/** Tarnwell's constraints pull towards the nearest segment and node of a large, crossed diagram. */
public class NearestPointSuite {
    public static void main(String[] args) {
        Suite.run(NearestPointSuite.class, args);
    }

    @Test
    public void theForceGoesToTheNearestSegmentAndNodeEverywhere() {
        ChildJvm.Result r = ChildJvm.of(NearestPointScenario.class).timeoutSeconds(240).run()
                .assertNoCheckJniWarnings().assertExit(0);
        Check.equal("", r.stderr.strip(), "nothing on standard error\n" + r.describe());
        Check.equal("true", r.value("ready"), "started\n" + r.describe());
        // A segment per edge, two per bent edge (a third of them), a point per node.
        Check.equal("line k=100 n=160|point k=20 n=80", r.value("effects"), "the constraints\n" + r.describe());
        Check.equal("ok", r.value("forces"), "forces\n" + r.describe());
        Check.equal("300", r.value("positions"), "positions checked\n" + r.describe());
        Check.equal("0", r.value("result"), "result\n" + r.describe());
    }
}
