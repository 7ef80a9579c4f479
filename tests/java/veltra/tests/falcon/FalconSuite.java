package veltra.tests.falcon;

import java.awt.image.BufferedImage;
import java.io.File;
import java.util.List;
import javax.imageio.ImageIO;
import veltra.testkit.Check;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/**
 * Tarnwell end to end on the simulated Falcon: each case is one child JVM running a mode
 * of FalconScenario; this side compares the lines it prints. Commands read "code id" or
 * "code id x y startX startY" (window pixels), joined by '|'; effects as FalconRig prints them.
 */
public class FalconSuite {
    private static final String SCENE = "line k=100 n=3|point k=20 n=4";

    public static void main(String[] args) {
        Suite.run(FalconSuite.class, args);
    }

    private static ChildJvm.Result run(String mode, String... env) {
        ChildJvm child = ChildJvm.of(FalconScenario.class, mode);
        for (int i = 0; i + 1 < env.length; i += 2) child.env(env[i], env[i + 1]);
        ChildJvm.Result r = child.run().assertNoCheckJniWarnings().assertExit(0);
        Check.equal("", r.stderr.strip(), "nothing on standard error\n" + r.describe());
        return r;
    }

    /** Each row: a key the scenario prints and the value it must have. */
    private static void expect(ChildJvm.Result r, String[][] rows) {
        StringBuilder wrong = new StringBuilder();
        for (String[] row : rows) {
            String actual = r.value(row[0]);
            if (!row[1].equals(actual))
                wrong.append(String.format("  %s: expected <%s> but was <%s>%n", row[0], row[1], actual));
        }
        Check.isTrue(wrong.length() == 0, "unexpected values:\n" + wrong + r.describe());
    }

    private static void expectStartedAndShutDown(ChildJvm.Result r) {
        List<String> lines = r.stdoutLines();
        Check.equal("Falcon haptic device successfully initialized", lines.get(0), "first line\n" + r.describe());
        Check.isTrue(!lines.contains("Failed to initialize Falcon haptic device"), "no failure line");
        expect(r, new String[][] {{"ready", "true"}, {"result", "0"}});
    }

    @Test
    public void absentDeviceFailsWithoutAWindow() {
        ChildJvm.Result r = run("absent", "VELTRA_SIM_FALCON", "absent");
        Check.equal("Failed to initialize Falcon haptic device", r.stdoutLines().get(0), "first line\n" + r.describe());
        Check.notContains(r.stdout, "successfully initialized", "no success line");
        expect(r, new String[][] {
            {"ready", "false"}, {"initFailed", "true"}, {"result", "-1"}, {"window", "false"}, {"running", "false"},
        });
    }

    @Test
    public void shutdownAtTheFirstFrameDrawsNothing() {
        ChildJvm.Result r = run("shutdownFirst");
        Check.equal("Falcon haptic device successfully initialized", r.stdoutLines().get(0), "first line\n" + r.describe());
        // No frame got as far as the buttons or the scene: nothing polled, built or cleared.
        expect(r, new String[][] {
            {"result", "0"}, {"frames", "0"}, {"transfers", "0"}, {"running", "false"}, {"collectionsChanged", "true"},
        });
    }

    @Test
    public void touchesAreAnnouncedAndLeft() {
        ChildJvm.Result r = run("touch");
        expectStartedAndShutDown(r);
        expect(r, new String[][] {
            {"window", "true"},
            // collectionsChanged and the first reshape in one frame: one rebuild, the flag cleared.
            {"startup.transfers", "1"}, {"startup.collectionsChanged", "false"}, {"startup.effects", SCENE},
            {"idle.transfers", "0"}, {"idle.adds", "0"}, {"idle.commands", ""},
            {"touch.node", "s 101|t 101"},
            {"touch.stay", ""},
            {"touch.nodeToNode", "s 104|t 104"},
            {"touch.nodeToEdge", "u 0|s 201|t 201"},
            {"touch.slide", ""},
            {"touch.edgeToEdge", "s 202|t 202"},
            {"touch.leave", "u 0"},
            {"reach.inside", "s 102|t 102"},
            {"reach.outside", "u 0"},
            {"rebuild.kept", ""}, {"rebuild.kept.transfers", "1"},
            // The rebuild loses node B: 'u', then the edges that meet where it was.
            {"rebuild.lost", "u 0|s 201|t 201"},
            {"noEdges.commands", "u 0"}, {"noEdges.effects", "point k=20 n=4"},
            {"empty.effects", ""},
            {"force.soft", "ok"},
        });
    }

    @Test
    public void buttonsSendOneCommandPerPress() {
        ChildJvm.Result r = run("buttons");
        expectStartedAndShutDown(r);
        expect(r, new String[][] {
            // A reshape without collectionsChanged still rebuilds.
            {"reshape.transfers", "1"}, {"reshape.effects", SCENE},
            {"firm.commands", "g 1"}, {"firm.effects", "line k=2000 n=3|point k=20 n=4"}, {"firm.transfers", "1"},
            {"force.firm", "ok"},
            {"soft.commands", "g 0"}, {"soft.effects", SCENE},
            {"hold.commands", "c 101"}, {"again.commands", "c 101"},
            {"together.commands", "g 1"}, {"together.restore", "g 0"},
            // Bits 2 and 8 are one button: one 'i' a press, whichever is let go first.
            {"info.both", "i 101"}, {"info.keep8", ""}, {"info.bothAgain", "i 101"}, {"info.keep2", ""},
            {"info.joined", "i 101"}, {"info.joinedKeep8", ""},
            {"info.again", "i 101"}, {"info.edge", "i 201"},
            {"nothing.commands", ""},
        });
    }

    @Test
    public void pickedUpElementsAreDraggedAndDropped() {
        ChildJvm.Result r = run("pickup");
        expectStartedAndShutDown(r);
        expect(r, new String[][] {
            {"node.choose", "c 101"},
            {"node.pickUpFlag", "false"},
            {"node.effects", "line k=1 n=3|point k=20 n=4|spring k=200 at=200.0,300.0"}, {"node.transfers", "1"},
            {"drag.first", "u 0|g 3"}, {"drag.small", ""}, {"drag.second", "g 3"},
            {"node.drop", "m 101 380.0 300.0 0.0 0.0"},
            {"node.afterDrop", "line k=1 n=3|point k=20 n=4|spring k=200 at=200.0,300.0"},
            {"node.afterRebuild", SCENE},
            {"edge.choose", "c 201"},
            {"edge.effects", "line k=1 n=3|point k=20 n=4|spring k=200 at=260.0,270.0"},
            {"edge.drag", "u 0|g 3"},
            {"edge.drop", "m 201 360.0 330.0 260.0 270.0"},
            // The start stays where the edge was taken, not converted a second time.
            {"unchosen.drop", "m 0 100.0 550.0 260.0 270.0"},
        });
    }

    @Test
    public void theProxyTrailsTheHand() {
        ChildJvm.Result r = run("proxy");
        Check.isTrue(r.stdoutLines().contains("Falcon haptic device successfully initialized"), "started\n" + r.describe());
        expect(r, new String[][] {
            {"ready", "true"}, {"result", "0"}, {"before", "true"}, {"start.reached", "true"},
            {"jump.reached", "true"}, {"jump.trailed", "true"}, {"jump.commands", ""},
            {"after", "true"},
        });
    }

    /** A frame after a change of the diagram looks as the first frames of a run with that diagram do. */
    @Test
    public void theWindowAfterANodeIsRemovedIsPixelForPixelAFreshRunsWindow() throws Exception {
        BufferedImage changed = picture("changed", "removed-while-running");
        BufferedImage fresh = picture("fresh", "removed-before-start");
        Check.equal(fresh.getWidth() + "x" + fresh.getHeight(), changed.getWidth() + "x" + changed.getHeight(), "window size");
        int differing = 0, proxy = 0, red = 0;
        for (int y = 0; y < fresh.getHeight(); y++) {
            for (int x = 0; x < fresh.getWidth(); x++) {
                int a = changed.getRGB(x, y) & 0xFFFFFF;
                if (a != (fresh.getRGB(x, y) & 0xFFFFFF)) differing++;
                if ((a & 0xFF) > 0x80 && (a >> 16) < 0x40) proxy++;
                if ((a >> 16) > 0x80 && (a & 0xFFFF) < 0x4040) red++;
            }
        }
        // The proxy and the nodes are a few pixels across in this window.
        Check.isTrue(proxy > 5, "the proxy drawn: " + proxy + " blue pixels");
        Check.isTrue(red > 300, "the edges drawn: " + red + " red pixels");
        Check.equal(0, differing, "pixels that differ (test-artifacts/falcon/removed-*.png)");
    }

    private static BufferedImage picture(String how, String name) throws Exception {
        ChildJvm child = ChildJvm.of(FalconScenario.class, "picture", how, name)
                .jvmOption("-Dveltra.artifacts=" + System.getProperty("veltra.artifacts", "build/test-artifacts"));
        ChildJvm.Result r = child.run().assertNoCheckJniWarnings().assertExit(0);
        expect(r, new String[][] {{"ready", "true"}, {"proxy.reached", "true"}, {"result", "0"}});
        return ImageIO.read(new File(r.value("picture")));
    }

    @Test
    public void theFirstDiagramAfterAnEmptyStartIsFeltAtOnce() {
        ChildJvm.Result r = run("emptyStart");
        expectStartedAndShutDown(r);
        expect(r, new String[][] {{"first.effects", SCENE}, {"force.first", "ok"}});
    }

    @Test
    public void attractionPullsUntilTheTargetIsTouched() {
        ChildJvm.Result r = run("attraction");
        expectStartedAndShutDown(r);
        expect(r, new String[][] {
            {"node.attractToField", "0"},
            {"node.effects", "line k=1 n=3|point k=20 n=4|spring k=200 at=200.0,300.0"}, {"node.transfers", "1"},
            {"force.attract", "ok"},
            // pickUp while attracting: no pick-up spring, bit 1 sends nothing.
            {"waiting.effects", "line k=1 n=3|point k=20 n=4|spring k=200 at=200.0,300.0"},
            {"waiting.click", ""},
            // Touching A ends the attraction; the pick-up spring goes where the proxy is, and
            // the drag reference, never set by a choice, is still the origin.
            {"reached.commands", "s 101|t 101|g 3"},
            {"reached.effects", "line k=1 n=3|point k=20 n=4|spring k=200 at=205.0,302.0"},
            // Nothing chosen: the edge form with id 0; device (0.05, 0.05) is (800, -200), the origin (400, 200).
            {"corner.drop", "m 0 800.0 -200.0 400.0 200.0"},
            // Edge 201's first segment runs from the bend (400, 200) to A (200, 300).
            {"edge.effects", "line k=1 n=3|point k=20 n=4|spring k=200 at=300.0,250.0"},
            {"force.edge", "ok"},
            {"edge.reached", "s 201|t 201"}, {"edge.after", SCENE},
            {"touching.effects", "line k=1 n=3|point k=20 n=4|spring k=200 at=300.0,250.0"},
            {"touching.commands", "u 0|s 201|t 201"}, {"touching.after", SCENE},
            {"unknown.transfers", "2"}, {"unknown.effects", SCENE},
        });
    }
}
