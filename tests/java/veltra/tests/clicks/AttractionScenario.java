package veltra.tests.clicks;

import static veltra.tests.clicks.ClickSession.FREE;

import java.util.Arrays;
import java.util.List;
import veltra.haptics.HapticCommand;
import veltra.haptics.Node;
import veltra.haptics.Pellmoor;
import veltra.sim.OmniSimulator;
import veltra.testkit.Check;
import veltra.tests.omni.HapticProbe;

/**
 * Attraction through the simulated device, in the mode named by the first argument:
 *
 * <pre>
 *   pull      the pull on the device towards a target, following it, until it is reached
 *   touched   a request for the element already under the proxy
 *   retarget  a second request while pulling
 *   edges     edge shapes while attracting, with the edge mode off
 * </pre>
 */
public final class AttractionScenario {
    public static void main(String[] args) {
        ClickSession.main(args, a -> {
            ClickSession s = ClickSession.start(new Pellmoor(), false);
            switch (a[0]) {
                case "pull" -> pull(s);
                case "touched" -> touched(s);
                case "retarget" -> retarget(s);
                case "edges" -> edges(s);
                default -> throw new IllegalArgumentException(a[0]);
            }
            s.stop();
        });
    }

    private static final String CONSTANT = "HL_EFFECT_CONSTANT";
    /** Magnitude 0.5 of the simulated device's 3.3 N. */
    private static final double PULL_NEWTONS = 0.5 * 3.3;

    /**
     * The device is pulled with the constant force along the unit vector from the device to
     * the node, as the simulator's output force shows (the device rests in free space, so no
     * shape adds to it).
     */
    private static void checkPullTowards(ClickSession s, Node target, String what) {
        OmniSimulator.Effect e = ClickSession.effect(CONSTANT);
        Check.isTrue(e != null, what + ": the constant force runs; effects " + OmniSimulator.getEffects());
        Check.near(0.5, e.gain, 1e-9, what + ": gain");
        Check.near(0.5, e.magnitude, 1e-9, what + ": magnitude");
        ClickSession.servoSteps(2);
        double[] device = OmniSimulator.getDevicePosition();
        double[] to = ClickSession.workspace(ClickSession.world(target.x, target.y));
        double[] d = {to[0] - device[0], to[1] - device[1], to[2] - device[2]};
        double length = Math.sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        double[] force = OmniSimulator.getOutputForce();
        double size = Math.sqrt(force[0] * force[0] + force[1] * force[1] + force[2] * force[2]);
        Check.near(PULL_NEWTONS, size, 0.01, what + ": force " + Arrays.toString(force) + " (N)");
        for (int i = 0; i < 3; i++)
            Check.near(d[i] / length, force[i] / size, 0.005, what + ": force direction axis " + i + ", force "
                    + Arrays.toString(force) + ", towards " + Arrays.toString(to) + " from " + Arrays.toString(device));
    }

    private static void pull(ClickSession s) throws Exception {
        s.moveTo(FREE);
        s.omni.attractTo(s.b.hapticId);
        s.frames(3);
        checkPullTowards(s, s.b, "towards B");

        // Java moves the target: the pull follows it.
        synchronized (s.omni) {
            s.b.x = 420;
            s.b.y = 200;
            s.ab.nodeMoved(300, 80, 420, 200);
        }
        s.frames(3);
        checkPullTowards(s, s.b, "towards B moved");

        // Reaching it: the pull stops, and B is announced by its touch ('s' then 't').
        int m = s.mark();
        s.moveTo(s.b);
        s.settle();
        Check.isTrue(ClickSession.effect(CONSTANT) == null, "the pull stops at the target; effects " + OmniSimulator.getEffects());
        List<HapticCommand> forB = s.since(m).stream().filter(c -> c.diagramElementID() == 2).toList();
        Check.equal("[s, t]", forB.stream().map(c -> String.valueOf(c.cmd())).toList().toString(),
                "commands for B on arrival: " + s.codes(m));
        Check.equal(HapticProbe.AttractState.IDLE, HapticProbe.Scene.now().attractState(),
                "attraction idle after arrival");
    }

    private static void touched(ClickSession s) throws Exception {
        int m = s.mark();
        s.moveTo(s.a);
        s.expect(m, 't', 1);
        s.settle();
        m = s.mark();
        s.omni.attractTo(s.a.hapticId);
        // Watch a few frames: the constant force never runs.
        for (int i = 0; i < 10; i++) {
            s.frames(1);
            Check.isTrue(ClickSession.effect(CONSTANT) == null, "no pull towards the element under the proxy");
        }
        s.settle();
        Check.equal("t1", s.codes(m), "one lone 't' for the target already touched");
        Check.equal(HapticProbe.AttractState.IDLE, HapticProbe.Scene.now().attractState(), "attraction idle");
    }

    private static void retarget(ClickSession s) throws Exception {
        s.moveTo(FREE);
        s.omni.attractTo(s.b.hapticId);
        s.frames(3);
        checkPullTowards(s, s.b, "towards B");
        int effectId = ClickSession.effect(CONSTANT).id;
        s.omni.attractTo(s.c.hapticId);
        s.frames(3);
        checkPullTowards(s, s.c, "towards C after the second request");
        Check.equal(effectId, ClickSession.effect(CONSTANT).id, "the same constant force runs");

        // Still pulling towards C, the device comes to rest on A (announced by its touch).
        int m = s.mark();
        s.moveTo(s.a);
        s.expect(m, 't', 1);
        s.settle();
        Check.isTrue(ClickSession.effect(CONSTANT) != null, "the pull towards C goes on over A");
        // A request for A now finds it touched while pulling: the pull stops without a
        // report. A restarted attraction would have answered with a lone 't' instead.
        m = s.mark();
        s.omni.attractTo(s.a.hapticId);
        s.settle();
        Check.isTrue(ClickSession.effect(CONSTANT) == null, "the pull stops at the new target");
        Check.equal("", s.codes(m), "a retargeted pull reaching an element already touched sends nothing");
    }

    /** The one segment of AB as the device has it: the end at A, then the end at B. */
    private static double[][] abSegment(ClickSession s) {
        OmniSimulator.Shape shape = OmniSimulator.getShape(s.ab.hapticId);
        Check.isTrue(shape != null && shape.segmentCount() == 1, "AB is one segment: " + (shape == null ? null : shape.segmentCount()));
        double[] g = shape.segments;
        double[] p = {g[0], g[1]}, q = {g[3], g[4]};
        double[] a = ClickSession.world(s.a.x, s.a.y);
        boolean pAtA = Math.hypot(p[0] - a[0], p[1] - a[1]) < Math.hypot(q[0] - a[0], q[1] - a[1]);
        return pAtA ? new double[][] {p, q} : new double[][] {q, p};
    }

    private static void checkEnds(ClickSession s, double gap, String what) {
        double[][] ends = abSegment(s);
        double[] a = ClickSession.world(s.a.x, s.a.y), b = ClickSession.world(s.b.x, s.b.y);
        Check.near(gap, Math.hypot(ends[0][0] - a[0], ends[0][1] - a[1]), 1e-5, what + ": gap at A (world)");
        Check.near(gap, Math.hypot(ends[1][0] - b[0], ends[1][1] - b[1]), 1e-5, what + ": gap at B (world)");
    }

    private static void edges(ClickSession s) throws Exception {
        int m = s.mark();
        OmniSimulator.click(2);
        s.expect(m, 'g', 0);
        s.moveTo(FREE);
        checkEnds(s, 0.06, "edge mode off");
        s.omni.attractTo(s.b.hapticId);
        s.frames(3);
        checkEnds(s, 0, "attracting");
        m = s.mark();
        s.moveTo(s.b);
        s.expect(m, 't', 2);
        s.settle();
        checkEnds(s, 0.06, "after the arrival");
    }
}
