package veltra.bench.bridge;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Random;
import veltra.haptics.Edge;
import veltra.haptics.Node;
import veltra.tests.bridge.BridgeProbe;
import veltra.tests.bridge.BridgeProbe.Frames;
import veltra.tests.bridge.BridgeProbe.Variant;
import veltra.tests.bridge.ProbeHaptics;

/**
 * What one frame's read of the diagram costs: the whole diagram through the bridge, as the
 * haptics libraries read it every frame, for diagrams of 10 nodes / 15 edges, 100 / 150 and
 * 1,000 / 1,000 (edges of 2 to 6 points), and one edge of 5,000 points. Prints the time per frame and the JNI calls per
 * frame for both variants.
 *
 * <p>The full variant remembers last frame's conversions of pixels that have not moved. The row
 * "1000/1000 moved" reads a diagram every point of which moves between frames (two diagrams half
 * a pixel apart, in turn), so nothing remembered serves: the cost of reading without the memory,
 * measured in the same run, and the ratio of the two.
 *
 * <p>Each variant runs in JVMs of its own (their probe libraries export the same natives):
 * one times the reads through the real JNI environment, one counts the calls through a
 * forwarding environment. No -Xcheck:jni here. The full variant needs a DISPLAY.
 */
public final class BridgeBench {
    /** Nodes and edges; an edge count of -n stands for a single edge of n points (its two nodes and n - 2 bends). */
    /** Third entry of a diagram: every point moves between frames. */
    private static final int MOVED = 1;
    private static final int[][] DIAGRAMS = {{10, 15}, {100, 150}, {1000, 1000}, {2, -5000}, {1000, 1000, MOVED}};
    private static final int WIDTH = 800, HEIGHT = 600;

    public static void main(String[] args) throws Exception {
        if (args.length == 2) {
            measure(Variant.named(args[0]), args[1].equals("count"));
            return;
        }
        System.out.println("Bridge: one frame's read of the whole diagram (edges of 2 to 6 points)");
        System.out.printf("%-8s %-16s %12s %12s %12s %14s%n", "variant", "nodes/edges", "median us", "min us",
                "JNI calls", "ns per call");
        for (Variant v : Variant.values()) {
            List<String> times = child(v, "time");
            List<String> counts = child(v, "count");
            double still = 0;
            for (int d = 0; d < DIAGRAMS.length; d++) {
                String[] t = times.get(d).split(" ");
                long calls = Long.parseLong(counts.get(d).split(" ")[0]);
                double median = Double.parseDouble(t[0]);
                String label = DIAGRAMS[d][1] < 0 ? "1 x " + -DIAGRAMS[d][1] + " pts" : DIAGRAMS[d][0] + "/" + DIAGRAMS[d][1];
                if (moved(DIAGRAMS[d])) label += " moved";
                else if (DIAGRAMS[d][0] == 1000) still = median;
                System.out.printf("%-8s %-16s %12.1f %12.1f %12d %14.1f%n", v, label,
                        median, Double.parseDouble(t[1]), calls, median * 1000 / calls);
                if (moved(DIAGRAMS[d]))
                    System.out.printf("%-8s 1000/1000: moved / still = %.2f%n", v, median / still);
            }
        }
    }

    private static boolean moved(int[] diagram) {
        return diagram.length > 2 && diagram[2] == MOVED;
    }

    /** The same diagram with every point (nodes, bends, attraction points) half a pixel to the right. */
    static ProbeHaptics shifted(ProbeHaptics h) {
        ProbeHaptics s = new ProbeHaptics();
        for (Node n : h.currentNodes) {
            Node m = new Node(n.diagramId, n.name, n.x + 0.5, n.y);
            m.hapticId = n.hapticId;
            s.currentNodes.add(m);
        }
        for (Edge e : h.currentEdges) {
            Edge f = new Edge(e.diagramId, e.name);
            f.hapticId = e.hapticId;
            f.size = e.size;
            f.xs = e.xs.clone();
            for (int i = 0; i < f.xs.length; i++) f.xs[i] += 0.5;
            f.ys = e.ys.clone();
            f.adjMatrix = e.adjMatrix;
            f.stipplePattern = e.stipplePattern;
            f.nodeStart = e.nodeStart;
            f.attractPointX = e.attractPointX + 0.5;
            f.attractPointY = e.attractPointY;
            s.currentEdges.add(f);
        }
        return s;
    }

    /** Median and minimum microseconds of single frames, the diagram moving between each two. */
    static String movedFrames(BridgeProbe probe, ProbeHaptics haptics, ProbeHaptics a, ProbeHaptics b) {
        long warmUntil = System.nanoTime() + 1_000_000_000L;
        for (int f = 0; System.nanoTime() < warmUntil; f++) readMoved(probe, haptics, f % 2 == 0 ? a : b);
        double[] micros = new double[400];
        for (int f = 0; f < micros.length; f++) micros[f] = readMoved(probe, haptics, f % 2 == 0 ? b : a);
        Arrays.sort(micros);
        return micros[micros.length / 2] + " " + micros[0];
    }

    private static double readMoved(BridgeProbe probe, ProbeHaptics haptics, ProbeHaptics next) {
        synchronized (haptics) {
            haptics.currentNodes = next.currentNodes;
            haptics.currentEdges = next.currentEdges;
        }
        return probe.readFrames(1).nanos / 1000.0;
    }

    /** A diagram with a fixed seed: nodes in the window, each edge between two nodes with 0 to 4 bends. */
    static ProbeHaptics diagram(int nodes, int edges) {
        if (edges < 0) return longEdge(-edges);
        Random random = new Random(nodes * 31L + edges);
        ProbeHaptics h = new ProbeHaptics();
        for (int i = 0; i < nodes; i++) {
            Node n = new Node(i, "n" + i, random.nextInt(WIDTH), random.nextInt(HEIGHT));
            n.hapticId = i + 1;
            h.currentNodes.add(n);
        }
        for (int i = 0; i < edges; i++) {
            Node a = h.currentNodes.get(random.nextInt(nodes)), b = h.currentNodes.get(random.nextInt(nodes));
            double[] bends = new double[2 * random.nextInt(5)];
            for (int k = 0; k < bends.length; k++) bends[k] = random.nextInt(k % 2 == 0 ? WIDTH : HEIGHT);
            Edge e = Edge.between(nodes + i, "e" + i, a, b, bends);
            e.hapticId = nodes + i + 1;
            h.currentEdges.add(e);
        }
        return h;
    }

    /** Two nodes and one edge of n points between them, zig-zagging across the window. */
    static ProbeHaptics longEdge(int n) {
        ProbeHaptics h = new ProbeHaptics();
        Node a = new Node(0, "a", 20, 20), b = new Node(1, "b", WIDTH - 20, HEIGHT - 20);
        a.hapticId = 1;
        b.hapticId = 2;
        h.currentNodes.add(a);
        h.currentNodes.add(b);
        double[] bends = new double[2 * (n - 2)];
        for (int i = 0; i < n - 2; i++) {
            bends[2 * i] = 20 + (WIDTH - 40.0) * i / (n - 2);
            bends[2 * i + 1] = i % 2 == 0 ? 40 : HEIGHT - 40;
        }
        Edge e = Edge.between(2, "long", a, b, bends);
        e.hapticId = 3;
        h.currentEdges.add(e);
        return h;
    }

    /** In the child: one line per diagram, "medianMicros minMicros" or "jniCalls". */
    static void measure(Variant variant, boolean count) {
        ProbeHaptics haptics = diagram(1, 0);
        try (BridgeProbe probe = BridgeProbe.start(variant, haptics, WIDTH, HEIGHT, count)) {
            for (int[] d : DIAGRAMS) {
                ProbeHaptics next = diagram(d[0], d[1]);
                synchronized (haptics) {
                    haptics.currentNodes = next.currentNodes;
                    haptics.currentEdges = next.currentEdges;
                }
                if (count) {
                    System.out.println(probe.readFrames(1).jniCalls);
                    continue;
                }
                if (moved(d)) {
                    System.out.println(movedFrames(probe, haptics, next, shifted(next)));
                    continue;
                }
                Frames first = probe.readFrames(1);
                if (first.nanos > 200_000_000L) {
                    // Slow reads (a long edge bit by bit): the median of three single frames is enough.
                    double[] micros = new double[3];
                    for (int b = 0; b < micros.length; b++) micros[b] = probe.readFrames(1).nanos / 1000.0;
                    Arrays.sort(micros);
                    System.out.println(micros[1] + " " + micros[0]);
                    continue;
                }
                // About 20 ms a batch, after a second of warm-up for the JIT behind ArrayList.get and BitSet.get.
                Frames probeRun = probe.readFrames(10);
                int perBatch = (int) Math.max(1, 20_000_000L / Math.max(1, probeRun.nanos / 10));
                long warmUntil = System.nanoTime() + 1_000_000_000L;
                while (System.nanoTime() < warmUntil) probe.readFrames(perBatch);
                double[] micros = new double[30];
                for (int b = 0; b < micros.length; b++) micros[b] = probe.readFrames(perBatch).nanos / 1000.0 / perBatch;
                Arrays.sort(micros);
                System.out.println(micros[micros.length / 2] + " " + micros[0]);
            }
        }
    }

    private static List<String> child(Variant variant, String mode) throws IOException, InterruptedException {
        String java = System.getProperty("java.home") + File.separator + "bin" + File.separator + "java";
        Process p = new ProcessBuilder(java, "-Djava.library.path=" + System.getProperty("java.library.path"), "-cp",
                System.getProperty("java.class.path"), BridgeBench.class.getName(), variant.name(), mode)
                .redirectError(ProcessBuilder.Redirect.INHERIT).start();
        List<String> lines = new ArrayList<>(new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8).lines().toList());
        if (p.waitFor() != 0 || lines.size() != DIAGRAMS.length)
            throw new IllegalStateException(variant + " " + mode + " run failed: " + lines);
        return lines;
    }
}
