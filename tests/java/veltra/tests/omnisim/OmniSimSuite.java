package veltra.tests.omnisim;

import veltra.testkit.Check;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/** The simulated Omni's JNI control library, each case in a JVM of its own. */
public class OmniSimSuite {
    public static void main(String[] args) {
        Suite.run(OmniSimSuite.class, args);
    }

    private static ChildJvm.Result run(String mode) {
        return ChildJvm.of(OmniSimScenario.class, mode).run().assertNoCheckJniWarnings().assertExit(0);
    }

    @Test
    public void controlNativesWorkWithoutAContext() {
        ChildJvm.Result r = run("control");
        Check.equal("false", r.value("initialized"), "no device before hdInitDevice");
        Check.equal("12.5000,-3.0000,7.0000", r.value("device"), "device position round trip");
        Check.equal("false", r.value("worldBeforeFrame"), "world moves need a frame");
        Check.equal("true", r.value("matrixBeforeFrame"), "no matrices before a frame");
        Check.equal("2", r.value("buttons"), "button 2 held");
        Check.equal("0", r.value("buttonsAfter"), "released");
        Check.equal("false", r.value("waitWithoutFrames"), "waiting times out without frames");
        Check.equal("true", r.value("noShape"), "unknown shape");
        Check.equal("true", r.value("noEffect"), "unknown effect");
        Check.equal("0", r.value("effects"), "no effects");
        Check.equal("false", r.value("badName"), "not an HL error name");
        Check.equal("false", r.value("noErrorName"), "HL_NO_ERROR is not queued");
        Check.equal("true", r.value("deviceError"), "device error queued");
        Check.equal("1", r.value("pending"), "one error pending");
    }

    @Test
    public void pellmoorCannotTellTheSimulatorFromTheDevice() {
        ChildJvm.Result r = run("pellmoor");
        Check.equal("true", r.value("ready"), "device initialised\n" + r.describe());
        Check.equal("true", r.value("framesRun"), "frames run");
        Check.equal("true", r.value("moved"), "stylus placed on the node's pixel");
        Check.equal("true", r.value("nodeTouched"), "the node is touched\n" + r.describe());
        Check.equal("true", r.value("edgeTouched"), "the edge running into the node is touched too");
        Check.equal("true", r.value("holder"), "the node holds the proxy");
        Check.equal("HL_CONSTRAINT", r.value("nodeModel"), "node touch model");
        Check.equal("4.0", r.value("nodeSnap"), "node snap distance");
        Check.equal("1", r.value("nodePoints"), "one point");
        // Java pixel (200, 150) in a 480 pixel high window: world (200/240, -150/240).
        Check.equal("0.8333,-0.6250", r.value("nodePoint"), "node point in world coordinates");
        Check.equal("0.8333,-0.6250,0.0000", r.value("proxyWorld"), "proxy on the node");
        Check.equal("true", r.value("friction"), "the friction effect runs");
        Check.equal("5", r.value("shapes"), "two planes, two nodes, one edge");
        Check.equal("true", r.value("stillHeld"), "the node still holds the proxy 3.8 mm away");
        Check.isTrue(Double.parseDouble(r.value("couplingAsked")) > 3.3, "the spring asks for more than 3.3 N\n" + r.describe());
        Check.equal("3.30", r.value("output"), "the output is cut to the device's maximum force");
        Check.isTrue(r.value("commands").startsWith("s1 t1"), "touching the node sends 's' then 't'\n" + r.describe());
        Check.equal("0", r.value("result"), "clean shutdown");
        Check.notContains(r.stderr, "HL Error", "a normal run raises no HL error");
    }
}
