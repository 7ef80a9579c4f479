package veltra.bench.latency;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.util.List;
import veltra.haptics.Pellmoor;
import veltra.sim.OmniSimulator;

/**
 * What a user waits for: from the moment the simulated Omni's stylus is put on a node to
 * the first sample of the node's name in the speech output, with an editor that speaks the
 * name when 't' comes (Sayvox writing into a WAV file, SAYVOX_AUDIO_FILE). Split at 't':
 * stylus moved -> listener has 't', and 't' -> the first new sample in the file.
 *
 * <p>Without arguments, runs 100 nodes / 150 edges and 1,000 / 1,000, each in a JVM of its
 * own with the WAV file set. The measured node stands alone on the left of an 800 x 600
 * window; the rest of the diagram fills the right ({@link LoneTargetDiagram}). No
 * -Xcheck:jni here. Needs a DISPLAY.
 */
public final class SpokenNameLatencyBench {
    private static final int[][] SIZES = {{100, 150}, {1000, 1000}};

    public static void main(String[] args) throws Exception {
        if (args.length == 4) {
            measure(Integer.parseInt(args[0]), Integer.parseInt(args[1]), Integer.parseInt(args[2]), new File(args[3]));
            return;
        }
        int samples = args.length > 0 ? Integer.parseInt(args[0]) : 100;
        System.out.println("Pellmoor + Sayvox: stylus on a node -> first sample of its name in the WAV sink, "
                + samples + " touches per diagram, " + LoneTargetDiagram.WIDTH + " x " + LoneTargetDiagram.HEIGHT
                + (SpokenTouches.SPIN ? ", the file polled in a busy loop"
                        : ", the file polled every " + SpokenTouches.POLL_NANOS / 1000 + " us"));
        System.out.printf("%-12s %-34s %8s %8s %8s %8s%n", "diagram", "", "samples", "p50 ms", "p95 ms", "max ms");
        for (int[] size : SIZES) {
            File wav = File.createTempFile("latency-", ".wav");
            wav.deleteOnExit();
            String java = System.getProperty("java.home") + File.separator + "bin" + File.separator + "java";
            ProcessBuilder pb = new ProcessBuilder(java, "-Djava.library.path=" + System.getProperty("java.library.path"),
                    "-Dveltra.latency.spin=" + SpokenTouches.SPIN,
                    "-cp", System.getProperty("java.class.path"), SpokenNameLatencyBench.class.getName(),
                    Integer.toString(size[0]), Integer.toString(size[1]), Integer.toString(samples), wav.getPath());
            pb.environment().put("SAYVOX_AUDIO_FILE", wav.getPath());
            pb.redirectError(ProcessBuilder.Redirect.INHERIT);
            Process p = pb.start();
            String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
            if (p.waitFor() != 0) System.out.println(size[0] + "/" + size[1] + " failed: exit " + p.exitValue());
            for (String line : out.split("\n"))
                if (line.startsWith("|")) System.out.printf("%-12s %s%n", size[0] + "/" + size[1], line.substring(1));
            wav.delete();
        }
    }

    static void measure(int nodeCount, int edgeCount, int samples, File wav) throws Exception {
        SpokenTouches touches = new SpokenTouches("Catalogue", wav);
        Pellmoor omni = new Pellmoor();
        LoneTargetDiagram diagram = touches.startPellmoor(omni, nodeCount, edgeCount);
        OmniSimulator.waitFrames(5, 60_000);

        long frames0 = OmniSimulator.getFrameCount(), started = System.nanoTime();
        touches.measure(diagram.target.hapticId, 10, samples);
        double fps = (OmniSimulator.getFrameCount() - frames0) / ((System.nanoTime() - started) / 1e9);
        omni.shutdown();
        touches.dispose();
        print("stylus moved -> listener has 't'", touches.toT);
        print("'t' -> first sample of the name", touches.toSample);
        print("end to end", touches.endToEnd);
        System.out.printf("|%-34s %8.1f%n", "frames per second meanwhile", fps);
    }

    private static void print(String what, List<Double> values) {
        double[] v = values.stream().mapToDouble(Double::doubleValue).sorted().toArray();
        System.out.printf("|%-34s %8d %8.2f %8.2f %8.2f%n", what, v.length, quantile(v, 0.5), quantile(v, 0.95),
                v[v.length - 1]);
    }

    /** The smallest of the sorted values with at least the share q of them at or below it. */
    public static double quantile(double[] sorted, double q) {
        return sorted[Math.min(sorted.length - 1, (int) Math.ceil(q * sorted.length) - 1)];
    }
}
