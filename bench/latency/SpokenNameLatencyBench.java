package veltra.bench.latency;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import java.util.concurrent.atomic.AtomicLong;
import java.util.concurrent.locks.LockSupport;
import veltra.haptics.Edge;
import veltra.haptics.HapticListenerThread;
import veltra.haptics.Node;
import veltra.haptics.Pellmoor;
import veltra.sim.OmniSimulator;
import veltra.speech.NativeNarrator;

/**
 * What a user waits for: from the moment the simulated Omni's stylus is put on a node to
 * the first sample of the node's name in the speech output, with an editor that speaks the
 * name when 't' comes (Sayvox writing into a WAV file, SAYVOX_AUDIO_FILE). Split at 't':
 * stylus moved -> listener has 't', and 't' -> the first new sample in the file.
 *
 * <p>Without arguments, runs 100 nodes / 150 edges and 1,000 / 1,000, each in a JVM of its
 * own with the WAV file set. The measured node stands alone on the left of an 800 x 600
 * window; the rest of the diagram fills the right. Before each touch the stylus rests off
 * the node until the file has been still for 150 ms. No -Xcheck:jni here. Needs a DISPLAY.
 */
public final class SpokenNameLatencyBench {
    private static final int WIDTH = 800, HEIGHT = 600;
    private static final double[] NODE = {60, 400}, AWAY = {60, 240};
    private static final int[][] SIZES = {{100, 150}, {1000, 1000}};
    /** How often the WAV file is looked at: the figures are late by up to this, plus the timer's slack. */
    private static final long POLL_NANOS = 50_000;
    private static final boolean SPIN = Boolean.getBoolean("veltra.latency.spin");

    public static void main(String[] args) throws Exception {
        if (args.length == 4) {
            measure(Integer.parseInt(args[0]), Integer.parseInt(args[1]), Integer.parseInt(args[2]), new File(args[3]));
            return;
        }
        int samples = args.length > 0 ? Integer.parseInt(args[0]) : 100;
        System.out.println("Pellmoor + Sayvox: stylus on a node -> first sample of its name in the WAV sink, "
                + samples + " touches per diagram, " + WIDTH + " x " + HEIGHT
                + (SPIN ? ", the file polled in a busy loop" : ", the file polled every " + POLL_NANOS / 1000 + " us"));
        System.out.printf("%-12s %-34s %8s %8s %8s %8s%n", "diagram", "", "samples", "p50 ms", "p95 ms", "max ms");
        for (int[] size : SIZES) {
            File wav = File.createTempFile("latency-", ".wav");
            wav.deleteOnExit();
            String java = System.getProperty("java.home") + File.separator + "bin" + File.separator + "java";
            ProcessBuilder pb = new ProcessBuilder(java, "-Djava.library.path=" + System.getProperty("java.library.path"),
                    "-Dveltra.latency.spin=" + SPIN,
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
        NativeNarrator narrator = new NativeNarrator();
        if (!narrator.init()) throw new IllegalStateException("no voice");
        Node target = new Node(1, "Catalogue", NODE[0], NODE[1]);
        AtomicLong tAt = new AtomicLong();
        HapticListenerThread listener = new HapticListenerThread(c -> {
            if (c.cmd() != 't') return;
            if (c.diagramElementID() == target.diagramId) tAt.compareAndSet(0, System.nanoTime());
            narrator.speak(c.diagramElementID() == target.diagramId ? target.name : "other");
        });
        listener.startListening();
        Pellmoor omni = new Pellmoor();
        omni.setListener(listener);
        if (!omni.start(WIDTH, HEIGHT)) throw new IllegalStateException("the simulated device did not start");
        addDiagram(omni, target, nodeCount, edgeCount);
        OmniSimulator.waitFrames(5, 60_000);

        int warmUp = 10;
        List<Double> toT = new ArrayList<>(), toSample = new ArrayList<>(), endToEnd = new ArrayList<>();
        long frames0 = OmniSimulator.getFrameCount(), started = System.nanoTime();
        for (int i = 0; i < warmUp + samples; i++) {
            OmniSimulator.moveDeviceToDiagramPixel(AWAY[0], AWAY[1]);
            waitUntil(() -> !OmniSimulator.isTouching(target.hapticId));
            OmniSimulator.waitFrames(2, 60_000);
            awaitStill(wav, 150);
            tAt.set(0);
            long before = wav.length();
            long movedAt = System.nanoTime();
            OmniSimulator.moveDeviceToDiagramPixel(NODE[0], NODE[1]);
            long deadline = movedAt + 10_000_000_000L;
            while (wav.length() <= before) {
                if (System.nanoTime() > deadline) throw new IllegalStateException("the name was never spoken");
                // Polled every 50 us, not in a busy loop: a thread calling File.length() without a
                // pause held up the wake-ups of the listener and haptics threads by up to 8 ms here,
                // which the figures then counted as the library's. -Dveltra.latency.spin=true
                // measures the busy way, for comparison.
                if (SPIN) Thread.onSpinWait();
                else LockSupport.parkNanos(POLL_NANOS);
            }
            long sampleAt = System.nanoTime();
            narrator.shutUp();
            waitUntil(() -> tAt.get() != 0);
            if (i < warmUp) continue;
            long t = tAt.get();
            toT.add((t - movedAt) / 1e6);
            toSample.add((sampleAt - t) / 1e6);
            endToEnd.add((sampleAt - movedAt) / 1e6);
        }
        double fps = (OmniSimulator.getFrameCount() - frames0) / ((System.nanoTime() - started) / 1e9);
        omni.shutdown();
        listener.stopListening();
        narrator.dispose();
        print("stylus moved -> listener has 't'", toT);
        print("'t' -> first sample of the name", toSample);
        print("end to end", endToEnd);
        System.out.printf("|%-34s %8.1f%n", "frames per second meanwhile", fps);
    }

    private static void print(String what, List<Double> values) {
        double[] v = values.stream().mapToDouble(Double::doubleValue).sorted().toArray();
        System.out.printf("|%-34s %8d %8.2f %8.2f %8.2f%n", what, v.length, quantile(v, 0.5), quantile(v, 0.95),
                v[v.length - 1]);
    }

    private static double quantile(double[] sorted, double q) {
        return sorted[Math.min(sorted.length - 1, (int) Math.ceil(q * sorted.length) - 1)];
    }

    private static void awaitStill(File wav, long millis) throws InterruptedException {
        long size = wav.length(), since = System.nanoTime();
        while (System.nanoTime() - since < millis * 1_000_000L) {
            Thread.sleep(5);
            long now = wav.length();
            if (now != size) {
                size = now;
                since = System.nanoTime();
            }
        }
    }

    private static void waitUntil(java.util.function.BooleanSupplier condition) throws InterruptedException {
        long deadline = System.nanoTime() + 10_000_000_000L;
        while (!condition.getAsBoolean()) {
            if (System.nanoTime() > deadline) throw new IllegalStateException("timed out");
            Thread.sleep(0, 200_000);
        }
    }

    /** The target alone on the left; the other nodes on a grid on the right, joined at random. */
    private static void addDiagram(Pellmoor omni, Node target, int nodeCount, int edgeCount) throws InterruptedException {
        Random random = new Random(nodeCount * 31L + edgeCount);
        target.hapticId = omni.newHapticId();
        List<Node> nodes = new ArrayList<>();
        int others = nodeCount - 1;
        double left = 220, top = 20, width = WIDTH - 240.0, height = HEIGHT - 40.0;
        int columns = (int) Math.ceil(Math.sqrt(others * width / height));
        int rows = (int) Math.ceil((double) others / columns);
        for (int i = 0; i < others; i++) {
            double x = left + (i % columns + 0.5) * width / columns, y = top + (i / columns + 0.5) * height / rows;
            Node n = new Node(100 + i, "n" + i, x, y);
            n.hapticId = omni.newHapticId();
            nodes.add(n);
        }
        List<Edge> edges = new ArrayList<>();
        int[] patterns = {Edge.SOLID, Edge.DOTTED, Edge.DASHED};
        for (int i = 0; i < edgeCount; i++) {
            Node a = nodes.get(random.nextInt(others)), b = nodes.get(random.nextInt(others));
            if (a == b) b = nodes.get((nodes.indexOf(a) + 1) % others);
            Edge e = i % 3 == 0
                    ? Edge.between(100_000 + i, "e" + i, a, b, (a.x + b.x) / 2 + 7, (a.y + b.y) / 2 - 7)
                    : Edge.between(100_000 + i, "e" + i, a, b);
            e.stipplePattern = patterns[random.nextInt(patterns.length)];
            e.hapticId = omni.newHapticId();
            edges.add(e);
        }
        synchronized (omni) {
            omni.currentNodes.add(target);
            omni.currentNodes.addAll(nodes);
            omni.currentEdges.addAll(edges);
        }
    }
}
