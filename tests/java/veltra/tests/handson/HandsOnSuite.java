package veltra.tests.handson;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;
import veltra.testkit.Check;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/**
 * The tour's hands-on mode the way a person uses it, with the pointer driven by synthetic
 * X events (xdotool) on the suite's Xvfb: the pointer onto a node announces it ('s', 't')
 * and the editor says its name; a left click selects it; the overlay shows on the window;
 * Enter ends the session, which leaves its transcript, samples and plot.
 */
public class HandsOnSuite {
    private static final String TOUR = "veltra.demo.Tour";
    private static final long COMMAND_TIMEOUT_MILLIS = 20_000;
    private static final int MORE_SHOTS = 5;

    public static void main(String[] args) {
        Suite.run(HandsOnSuite.class, args);
    }

    private static Path artifacts(String name) {
        String root = System.getProperty("veltra.artifacts", "build/test-artifacts");
        return Path.of(root, name).toAbsolutePath();
    }

    /**
     * The simulated Omni follows the pointer onto the point of the diagram plane under it,
     * so the pointer goes where the picture shows node "Catalogue": the white sphere
     * nearest to its diagram pixel (160, 220) (the library's perspective draws the diagram a
     * little smaller than its pixels).
     */
    @Test
    public void omniFollowsThePointerOntoANodeAndAClickSelectsIt() throws IOException {
        exploreCatalogue("omni", "Veltra Diagram Haptics", "VELTRA_SIM_OMNI", picture -> nearestBlob(picture, 160, 220));
    }

    /** The simulated Falcon takes the window pixel under the pointer as the diagram's pixel. */
    @Test
    public void falconFollowsThePointerOntoANodeAndAClickSelectsIt() throws IOException {
        exploreCatalogue("falcon", "Tarnwell Window", "VELTRA_SIM_FALCON", picture -> new int[] {160, 220});
    }

    @Test
    public void handsOnWithoutADisplayIsRefused() {
        ChildJvm.Result r = ChildJvm.of(TOUR, "--hands-on").env("DISPLAY", "").run().assertExit(2);
        Check.contains(r.stderr, "--hands-on needs a display", "the reason");
    }

    private interface Target {
        int[] in(BufferedImage picture);
    }

    private void exploreCatalogue(String device, String title, String variable, Target catalogue) throws IOException {
        Path out = artifacts("hands-on-" + device);
        Path wav = out.resolve("speech.wav");
        // A scripted tour's screenshot and plot from before.
        Files.createDirectories(out);
        List<Path> earlier = List.of(Files.writeString(out.resolve("02-pulled-to-member.png"), "an earlier tour's"),
                Files.writeString(out.resolve("plot-05-carry-and-drop.png"), "an earlier tour's"));
        String display = ChildJvm.suiteDisplayName();
        List<String> args = new ArrayList<>(List.of("--hands-on", "--out", out.toString(), "--audio-file", wav.toString()));
        if (device.equals("falcon")) args.add(0, "--falcon");
        // With the environment set already, the tour runs in the JVM started here.
        ChildJvm.Running run = ChildJvm.of(TOUR, args.toArray(new String[0])).env("SAYVOX_AUDIO_FILE", wav.toString())
                .env(variable, "mouse").timeoutSeconds(120).start();
        try {
            run.awaitStdout("Press Enter here to end.", COMMAND_TIMEOUT_MILLIS);
            Pointer pointer = new Pointer(display, title);
            BufferedImage before = shot(title, out, "before");
            int[] target = catalogue.in(before);

            pointer.moveTo(target[0] - 60, target[1] + 40);
            pointer.moveTo(target[0], target[1]);
            run.awaitStdout("command  s 2: announces node \"Catalogue\"", COMMAND_TIMEOUT_MILLIS);
            run.awaitStdout("command  t 2: touching node \"Catalogue\"", COMMAND_TIMEOUT_MILLIS);
            run.awaitStdout("speech   \"Catalogue\"", COMMAND_TIMEOUT_MILLIS);

            // The overlay goes over each picture once the library has swapped it, so a
            // picture may be caught in the moment before; a few more are taken then.
            BufferedImage on = shot(title, out, "on-catalogue");
            for (int more = 0; more < MORE_SHOTS && !overlayShows(on, target); ++more) on = shot(title, out, "on-catalogue");
            Check.isTrue(greenNear(on, target, 40) > 10, "the overlay's ring shows at the node in " + out.resolve("on-catalogue.png"));
            Check.isTrue(OverlayPixels.count(on, OverlayPixels::isOverlayYellow) > 10, "the overlay's label shows");

            pointer.click(1);
            run.awaitStdout("command  c 2: selected node \"Catalogue\"", COMMAND_TIMEOUT_MILLIS);
            run.awaitStdout("speech   \"Catalogue selected\"", COMMAND_TIMEOUT_MILLIS);
        } finally {
            run.writeLine("");
        }
        ChildJvm.Result r = run.finish();
        r.assertNoCheckJniWarnings().assertExit(0);
        Check.contains(r.stdout, "Tour finished by hand", "the session ends with Enter");
        // The overlay draws the ring at the proxy and the cross at the device.
        Check.contains(r.stdout, "The green ring is the proxy, where the hand rests on what it touches; "
                + "the green cross is where the device is;", "the help names the ring and the cross as the overlay draws them");
        Check.isTrue(Files.size(out.resolve("feel.csv")) > 0, "the samples are written");
        Check.isTrue(ImageIO.read(out.resolve("plot-01-hands-on.png").toFile()) != null, "the session is plotted");
        for (Path p : earlier) Check.isTrue(!Files.exists(p), "no earlier tour's file beside the session's: " + p);
    }

    private static boolean overlayShows(BufferedImage picture, int[] at) {
        return greenNear(picture, at, 40) > 10 && OverlayPixels.count(picture, OverlayPixels::isOverlayYellow) > 10;
    }

    private static BufferedImage shot(String title, Path dir, String name) throws IOException {
        ChildJvm.of(WindowShot.class, title, dir.toString(), name).run().assertNoCheckJniWarnings().assertExit(0);
        BufferedImage image = ImageIO.read(dir.resolve(name + ".png").toFile());
        Check.isTrue(image != null, "a picture of the window");
        return image;
    }

    private static int[] nearestBlob(BufferedImage picture, int x, int y) {
        List<int[]> blobs = OverlayPixels.whiteBlobs(picture);
        Check.isTrue(!blobs.isEmpty(), "the nodes show as white spheres");
        int[] best = blobs.get(0);
        for (int[] b : blobs)
            if (Math.hypot(b[0] - x, b[1] - y) < Math.hypot(best[0] - x, best[1] - y)) best = b;
        return best;
    }

    private static int greenNear(BufferedImage image, int[] at, int radius) {
        int n = 0;
        for (int y = Math.max(0, at[1] - radius); y < Math.min(image.getHeight(), at[1] + radius); y++)
            for (int x = Math.max(0, at[0] - radius); x < Math.min(image.getWidth(), at[0] + radius); x++)
                if (OverlayPixels.isOverlayGreen(image.getRGB(x, y))) n++;
        return n;
    }
}
