package veltra.tests.demo;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.imageio.ImageIO;
import veltra.testkit.Check;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.sim.FalconSimulator;
import veltra.sim.OmniSimulator;
import veltra.testkit.Test;

/**
 * The demo tour, run headless with its speech recorded, the way the README's first command
 * runs it: the transcript must tell the scripted story in order, and the screenshots and the
 * recording must be there. The outputs stay in the test artifacts for a person to look at.
 */
public class TourSuite {
    private static final String TOUR = "veltra.demo.Tour";
    private static final double OMNI_MAX_FORCE = OmniSimulator.MAX_FORCE;
    private static final double FALCON_MAX_FORCE = FalconSimulator.MAX_FORCE;

    public static void main(String[] args) {
        Suite.run(TourSuite.class, args);
    }

    private static Path artifacts(String name) {
        String root = System.getProperty("veltra.artifacts", "build/test-artifacts");
        return Path.of(root, name).toAbsolutePath();
    }

    /**
     * The Omni tour with the environment it needs already set (a display, the recording
     * variable), so it runs in the JVM it was started in: on the suite's own Xvfb, where no
     * other test's window covers the screenshots.
     */
    @Test
    public void omniTourGoesAsScripted() throws IOException {
        Path out = artifacts("tour-omni");
        Path wav = out.resolve("speech.wav");
        // What a hands-on session leaves, and a file of the user's own.
        Files.createDirectories(out);
        Path handsOnPlot = Files.writeString(out.resolve("plot-01-hands-on.png"), "an earlier session's plot");
        Path notes = Files.writeString(out.resolve("notes.txt"), "the user's own");
        ChildJvm.Result r = ChildJvm.of(TOUR, "--out", out.toString(), "--audio-file", wav.toString())
                .env("SAYVOX_AUDIO_FILE", wav.toString()).timeoutSeconds(120).run();
        r.assertNoCheckJniWarnings().assertExit(0);
        Check.notContains(r.stdout, "its own Xvfb", "the environment was ready: no second JVM");
        Transcript t = new Transcript(out.resolve("transcript.txt"));
        t.heading("on the simulated Phantom Omni");
        checkStory(t, "Light edges", 0, OMNI_MAX_FORCE);
        checkOutputs(r, out, wav);
        Check.isTrue(!Files.exists(handsOnPlot), "the tour starts without an earlier tour's files: " + handsOnPlot);
        Check.isTrue(Files.exists(notes), "files the tour does not write stay: " + notes);
        Files.delete(notes);
    }

    /**
     * The Falcon tour from a bare environment: no display and no recording variable, so the
     * tour starts its own Xvfb and runs again in a child JVM with the variable set.
     */
    @Test
    public void falconTourGoesAsScriptedUnderItsOwnDisplay() throws IOException {
        Path out = artifacts("tour-falcon");
        Path wav = out.resolve("speech.wav");
        ChildJvm.Result r = ChildJvm.of(TOUR, "--falcon", "--out", out.toString(), "--audio-file", wav.toString())
                .env("DISPLAY", "").env("SAYVOX_AUDIO_FILE", "").timeoutSeconds(120).run();
        r.assertNoCheckJniWarnings().assertExit(0);
        Check.contains(r.stdout, "No display: the tour runs under its own Xvfb on :", "own display");
        Transcript t = new Transcript(out.resolve("transcript.txt"));
        t.heading("on the simulated Novint Falcon");
        checkStory(t, "Firm edges", 1, FALCON_MAX_FORCE);
        checkOutputs(r, out, wav);
        // The carry pulls back with up to 8.6 N: on the Falcon's own scale (up to 8.9 N) only
        // its strongest part is red; on the Omni's (up to 3.3 N) most of it was.
        double red = redShareOfThePath(ImageIO.read(out.resolve("plot-05-carry-and-drop.png").toFile()));
        Check.isTrue(red < 0.3, "the carry's path is coloured on the Falcon's own force scale: " + red + " of it red");
    }

    @Test
    public void aMissingDeviceStopsTheTourWithAClearMessage() throws IOException {
        Path out = artifacts("tour-no-device");
        Path wav = out.resolve("speech.wav");
        ChildJvm.Result r = ChildJvm.of(TOUR, "--out", out.toString(), "--audio-file", wav.toString())
                .env("SAYVOX_AUDIO_FILE", wav.toString()).env("VELTRA_SIM_OMNI", "absent").run();
        r.assertNoCheckJniWarnings().assertExit(1);
        Check.contains(r.stderr, "Tour failed while starting: the simulated Omni could not be initialised",
                "the message names what failed");
        String transcript = Files.readString(out.resolve("transcript.txt"), StandardCharsets.UTF_8);
        Check.contains(transcript, "FAILED while starting", "the transcript ends with the failure");
        Check.notContains(transcript, "Tour finished as scripted", "no success line");
    }

    @Test
    public void wrongArgumentsAreRefusedWithTheUsage() {
        String[][] cases = {
            {"--fast", "unknown argument: --fast"},
            {"--out", "--out needs a value"},
            {"--speakers --audio-file x.wav", "--audio-file and --speakers exclude each other"},
        };
        for (String[] c : cases) {
            ChildJvm.Result r = ChildJvm.of(TOUR, c[0].split(" ")).run().assertExit(2);
            Check.contains(r.stderr, c[1], "the reason for " + c[0]);
            Check.contains(r.stderr, "usage: veltra.demo.Tour", "the usage for " + c[0]);
        }
    }

    /**
     * The key lines of the story, in the order they must come. The edge-mode step differs by
     * device: the Omni's first press turns its strong edges light (0), the Falcon's turns its
     * soft edges firm (1), and the force felt beside the edge changes accordingly.
     */
    private static void checkStory(Transcript t, String newMode, int modeValue, double deviceMaxForce) {
        t.next("user     puts the hand on the middle of edge \"Library to Catalogue\"");
        t.next("command  t 11: touching edge \"Library to Catalogue\"");
        t.next("speech   \"Library to Catalogue\"");
        t.next("command  t 2: touching node \"Catalogue\"");
        t.next("speech   \"Catalogue\"");
        // Felt on the way in, which the Omni reports after the touch (its node holds the
        // proxy from a few pixels off) and the Falcon before it.
        double nodePull = t.anywhere("feel     (\\d+\\.\\d+) N towards node \"Catalogue\"");
        Check.isTrue(nodePull > 0.02, "the node pulls the hand in: " + nodePull + " N");
        t.next("command  t 13: touching edge \"Catalogue to Book\"");
        t.next("command  t 4: touching node \"Book\"");
        t.next("speech   \"Book\"");

        t.next("editor   asks the library to pull the device to node \"Member\"");
        t.next("command  t 3: touching node \"Member\"");
        double pull = t.number("feel     a pull of up to (\\d+\\.\\d+) N led the hand to node \"Member\"");
        Check.isTrue(pull > 0.1, "the attraction is felt: " + pull + " N");
        t.next("feel     the pull lets go on arrival");

        t.next("command  c 3: selected node \"Member\"");
        t.next("speech   \"Member selected\"");
        t.next("feel     a spring takes hold: the device carries node \"Member\"");
        t.next("command  g 3: moving while carrying");
        double spring = t.number("feel     the spring pulls back to where the carry began with (\\d+\\.\\d+) N");
        Check.isTrue(spring > 0.1, "the carried element pulls back: " + spring + " N");
        double dropX = t.number("command  m 3: dropped node \"Member\" at (\\d+), (\\d+)");
        double dropY = t.lastGroup(2);
        Check.near(740, dropX, 3, "drop x");
        Check.near(540, dropY, 3, "drop y");
        t.next("editor   moved node \"Member\" to ");
        t.next("speech   \"Member moved\"");
        double reports = t.number("editor   (\\d+) movement reports \\(g 3\\) came during the carry");
        Check.isTrue(reports >= 1, "movement reports while carrying: " + reports);

        t.next("command  i 3: inspect node \"Member\"");
        t.next("speech   \"Member, 2 associations: Library, Loan\"");

        double before = t.number("feel     (\\d+\\.\\d+) N across the edge$");
        t.next("command  g " + modeValue + ": edge mode: " + newMode);
        t.next("speech   \"" + newMode + "\"");
        double after = t.number("feel     (\\d+\\.\\d+) N across the edge at the same place");
        if (modeValue == 1)
            Check.isTrue(after > 5 * before, "firm edges hold harder: " + before + " N, then " + after + " N");
        else Check.isTrue(before > 1 && after < 0.1, "light edges let go: " + before + " N, then " + after + " N");

        t.next("step     Tour finished as scripted in ");
        // A feel line is what the device gave, which it cuts at its maximum.
        Matcher felt = Pattern.compile("feel .*?(\\d+\\.\\d+) N").matcher(t.text);
        while (felt.find()) {
            Check.isTrue(Double.parseDouble(felt.group(1)) <= deviceMaxForce,
                    "at most the device's " + deviceMaxForce + " N: " + felt.group());
        }
        Check.notContains(t.text, "device error", "no device error during the tour");
        Check.notContains(t.text, "FAILED", "no failed step");
    }

    private static void checkOutputs(ChildJvm.Result r, Path out, Path wav) throws IOException {
        Check.contains(r.stdout, "Transcript:  " + out.resolve("transcript.txt"), "the transcript's path is printed");
        Check.contains(r.stdout, "Speech:      " + wav, "the recording's path is printed");
        List<String> shots = new ArrayList<>();
        for (String line : r.stdoutLines()) {
            if (line.startsWith("Screenshot:  ")) shots.add(line.substring("Screenshot:  ".length()));
        }
        Check.equal(4, shots.size(), "screenshots printed");
        for (String s : shots) {
            BufferedImage image = ImageIO.read(new File(s));
            Check.isTrue(image != null, "a PNG image: " + s);
            // The 800 x 600 window; without a window manager X puts it at (-1, -1), one pixel off the screen.
            Check.near(800, image.getWidth(), 2, "width of the window in " + s);
            Check.near(600, image.getHeight(), 2, "height of the window in " + s);
            Check.isTrue(hasRed(image), "the red edges show in " + s);
            Check.isTrue(!hasOverlayColours(image), "no hands-on overlay without the mode in " + s);
        }
        checkRecording(wav);
        checkSamples(r, out);
    }

    /**
     * The samples and their plots: the CSV has its header, the touches it records are the
     * transcript's touches in the same order, and each of the seven steps has a PNG plot.
     */
    private static void checkSamples(ChildJvm.Result r, Path out) throws IOException {
        Check.contains(r.stdout, "Samples:     " + out.resolve("feel.csv"), "the samples' path is printed");
        List<String> rows = Files.readAllLines(out.resolve("feel.csv"), StandardCharsets.UTF_8);
        Check.equal("time_s,step,device_x,device_y,proxy_x,proxy_y,force_x,force_y,force_z,force_n,touched,command",
                rows.get(0), "the CSV's header");
        Check.isTrue(rows.size() > 500, "a sample every 10 ms over the tour: " + rows.size() + " rows");
        List<String> csvTouches = new ArrayList<>();
        double lastTime = 0;
        for (String row : rows.subList(1, rows.size())) {
            String[] f = row.split(",", -1);
            Check.equal(12, f.length, "fields of row " + row);
            double time = Double.parseDouble(f[0]);
            Check.isTrue(time >= lastTime, "rows in time order: " + row);
            lastTime = time;
            if (f[11].startsWith("t ")) {
                csvTouches.add(f[11].substring(2));
                Check.equal(f[11].substring(2), f[10], "the touched column follows the touch: " + row);
            }
        }
        List<String> transcriptTouches = new ArrayList<>();
        Matcher m = Pattern.compile("command  t (\\d+):").matcher(Files.readString(out.resolve("transcript.txt")));
        while (m.find()) transcriptTouches.add(m.group(1));
        Check.isTrue(!transcriptTouches.isEmpty(), "the transcript has touches");
        Check.equal(transcriptTouches, csvTouches, "the CSV's touches are the transcript's");

        List<String> plots = new ArrayList<>();
        for (String line : r.stdoutLines()) {
            if (line.startsWith("Plot:        ")) plots.add(line.substring("Plot:        ".length()));
        }
        Check.equal(7, plots.size(), "a plot per step: " + plots);
        Check.isTrue(plots.get(0).endsWith("plot-01-touch-an-edge-then-a-node.png"), "named after the step: " + plots.get(0));
        for (String p : plots) {
            BufferedImage image = ImageIO.read(new File(p));
            Check.isTrue(image != null && image.getWidth() == 800, "a PNG plot: " + p);
        }
    }

    /**
     * Of the path's pixels in a plot's picture of the diagram (left of the colour box), the
     * share in the red at the top of the force scale; the rest are its blue, green and orange.
     */
    private static double redShareOfThePath(BufferedImage plot) {
        int red = 0, other = 0;
        for (int y = 0; y < plot.getHeight() * 2 / 3; y++) {
            for (int x = 0; x < plot.getWidth() * 85 / 100; x++) {
                int rgb = plot.getRGB(x, y), r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
                if (r > 200 && g < 60 && b < 60) red++;
                else if (g > r + 40 && g > b + 40 || r > 200 && g > 100 && b < 60 || b > 200 && r < 100) other++;
            }
        }
        Check.isTrue(red + other > 50, "the plot shows the path: " + (red + other) + " pixels");
        return red / (double) (red + other);
    }

    /** The green and yellow of the simulators' hands-on overlay. */
    private static boolean hasOverlayColours(BufferedImage image) {
        for (int y = 0; y < image.getHeight(); y++) {
            for (int x = 0; x < image.getWidth(); x++) {
                int rgb = image.getRGB(x, y), r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
                if (g > 200 && r < 110 && b < 110 || r > 200 && g > 150 && b < 80) return true;
            }
        }
        return false;
    }

    private static boolean hasRed(BufferedImage image) {
        for (int y = 0; y < image.getHeight(); y += 2) {
            for (int x = 0; x < image.getWidth(); x += 2) {
                int rgb = image.getRGB(x, y);
                if ((rgb >> 16 & 0xFF) > 200 && (rgb >> 8 & 0xFF) < 60 && (rgb & 0xFF) < 60) return true;
            }
        }
        return false;
    }

    /** A whole 16-bit mono WAV file with some seconds of sound in it. */
    private static void checkRecording(Path wav) throws IOException {
        byte[] bytes = Files.readAllBytes(wav);
        Check.isTrue(bytes.length > 44, "the recording has a header");
        ByteBuffer b = ByteBuffer.wrap(bytes).order(ByteOrder.LITTLE_ENDIAN);
        String tags = new String(bytes, 0, 4, StandardCharsets.US_ASCII) + new String(bytes, 8, 4, StandardCharsets.US_ASCII)
                + new String(bytes, 36, 4, StandardCharsets.US_ASCII);
        Check.equal("RIFFWAVEdata", tags, "WAV tags");
        int rate = b.getInt(24), dataBytes = b.getInt(40);
        Check.equal(bytes.length - 44, dataBytes, "the data size covers the file (the recording was closed)");
        double seconds = dataBytes / 2.0 / rate;
        Check.isTrue(seconds > 5, "several seconds of speech: " + seconds + " s");
        int loud = 0;
        for (int i = 44; i + 1 < bytes.length; i += 2) {
            if (Math.abs(b.getShort(i)) > 1000) loud++;
        }
        Check.isTrue(loud > rate, "the recording is not silent: " + loud + " loud samples");
    }

    /** A transcript read line by line, with a cursor that only moves forward. */
    private static final class Transcript {
        final String text;
        final List<String> lines;
        private int at;
        private Matcher last;

        Transcript(Path file) throws IOException {
            text = Files.readString(file, StandardCharsets.UTF_8);
            lines = List.of(text.split("\n"));
        }

        void heading(String part) {
            Check.contains(lines.get(0), part, "the heading names the device");
        }

        /** Moves to the next line, after the cursor, that contains the text. */
        void next(String part) {
            for (int i = at; i < lines.size(); i++) {
                if (lines.get(i).contains(part)) {
                    at = i + 1;
                    return;
                }
            }
            throw new AssertionError("expected a line with <" + part + "> after line " + at + " of the transcript:\n" + text);
        }

        /** Moves to the next line matching the pattern and returns its first group's number. */
        double number(String regex) {
            Pattern p = Pattern.compile(regex);
            for (int i = at; i < lines.size(); i++) {
                Matcher m = p.matcher(lines.get(i));
                if (m.find()) {
                    at = i + 1;
                    last = m;
                    return Double.parseDouble(m.group(1));
                }
            }
            throw new AssertionError("expected a line matching <" + regex + "> after line " + at
                    + " of the transcript:\n" + text);
        }

        /** The first group's number of the first line anywhere that matches, leaving the cursor. */
        double anywhere(String regex) {
            Matcher m = Pattern.compile(regex).matcher(text);
            if (!m.find()) throw new AssertionError("expected a line matching <" + regex + "> in the transcript:\n" + text);
            return Double.parseDouble(m.group(1));
        }

        double lastGroup(int group) {
            return Double.parseDouble(last.group(group));
        }
    }
}
