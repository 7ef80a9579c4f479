package veltra.bench.soak;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Random;
import veltra.bench.frame.GeneratedDiagram;
import veltra.haptics.Edge;
import veltra.haptics.HapticListenerThread;
import veltra.haptics.Node;
import veltra.haptics.Pellmoor;
import veltra.haptics.Tarnwell;
import veltra.sim.FalconSimulator;
import veltra.sim.OmniSimulator;
import veltra.speech.NativeNarrator;

/**
 * One soak run in this JVM: arguments "omni" or "falcon" with nodes, edges and frames, or
 * "speech" with calls. The device moves all the time and requests flow (attractions, ids,
 * diagram changes); resident memory is sampled and its slope after warm-up printed as
 * "key=value" lines.
 */
public final class SoakRun {
    private static final int WIDTH = 800, HEIGHT = 600;
    /** The first quarter of a run is warm-up: JIT, the renderer's caches, the heap's size. */
    private static final double WARM_UP = 0.25;

    public static void main(String[] args) throws Exception {
        switch (args[0]) {
            case "omni" -> omni(Integer.parseInt(args[1]), Integer.parseInt(args[2]), Long.parseLong(args[3]));
            case "falcon" -> falcon(Integer.parseInt(args[1]), Integer.parseInt(args[2]), Long.parseLong(args[3]));
            case "speech" -> speech(Long.parseLong(args[1]));
            default -> throw new IllegalArgumentException(args[0]);
        }
    }

    private static HapticListenerThread listener() throws InterruptedException {
        HapticListenerThread listener = new HapticListenerThread(c -> { });
        listener.startListening();
        return listener;
    }

    private static void omni(int nodes, int edges, long frames) throws Exception {
        Pellmoor omni = new Pellmoor();
        omni.setListener(listener());
        if (!omni.start(WIDTH, HEIGHT)) throw new IllegalStateException("the device did not start");
        GeneratedDiagram d = new GeneratedDiagram(nodes, edges, WIDTH, HEIGHT);
        for (Node n : d.nodes) n.hapticId = omni.newHapticId();
        for (Edge e : d.edges) e.hapticId = omni.newHapticId();
        synchronized (omni) {
            omni.currentNodes.addAll(d.nodes);
            omni.currentEdges.addAll(d.edges);
        }
        Random random = new Random(1);
        Samples samples = new Samples(frames);
        long start = OmniSimulator.getFrameCount();
        for (int step = 0; OmniSimulator.getFrameCount() - start < frames; step++) {
            double[] p = circle(step);
            OmniSimulator.moveDeviceToDiagramPixel(p[0], p[1]);
            if (step % 20 == 0) omni.attractTo(d.nodes.get(random.nextInt(nodes)).hapticId);
            if (step % 20 == 10) omni.dumpHapticId(omni.newHapticId());
            OmniSimulator.waitFrames(2, 20_000);
            samples.take(OmniSimulator.getFrameCount() - start);
        }
        omni.shutdown();
        samples.print("frames", 100_000);
    }

    private static void falcon(int nodes, int edges, long frames) throws Exception {
        Tarnwell falcon = new Tarnwell();
        falcon.setListener(listener());
        if (!falcon.start(WIDTH, HEIGHT)) throw new IllegalStateException("the device did not start");
        GeneratedDiagram d = new GeneratedDiagram(nodes, edges, WIDTH, HEIGHT);
        for (Node n : d.nodes) n.hapticId = n.diagramId;
        for (Edge e : d.edges) e.hapticId = e.diagramId;
        synchronized (falcon) {
            falcon.currentNodes.addAll(d.nodes);
            falcon.currentEdges.addAll(d.edges);
            falcon.diagramChanged();
        }
        Random random = new Random(1);
        Samples samples = new Samples(frames);
        long start = FalconSimulator.frameCount();
        for (int step = 0; FalconSimulator.frameCount() - start < frames; step++) {
            double[] p = circle(step);
            FalconSimulator.moveTo(0.1 * p[0] / WIDTH - 0.05, 0.1 * (HEIGHT - p[1]) / WIDTH - 0.05, 0);
            if (step % 20 == 0) falcon.attractTo(d.nodes.get(random.nextInt(nodes)).hapticId);
            if (step % 20 == 10) falcon.diagramChanged();
            FalconSimulator.awaitFrames(2, 20_000);
            samples.take(FalconSimulator.frameCount() - start);
        }
        falcon.shutdown();
        samples.print("frames", 100_000);
    }

    private static void speech(long calls) throws IOException {
        NativeNarrator narrator = new NativeNarrator();
        if (!narrator.init()) throw new IllegalStateException("no voice");
        Samples samples = new Samples(calls);
        for (long i = 0; i < calls; i++) {
            switch ((int) (i % 3)) {
                case 0 -> narrator.speak("Member selected");
                case 1 -> narrator.shutUp();
                default -> narrator.speakWholeText("Loan");
            }
            samples.take(i + 1);
        }
        narrator.dispose();
        samples.print("calls", 10_000);
    }

    /** Window pixels on a circle round the middle, a little further each step. */
    private static double[] circle(int step) {
        double a = step * 0.05;
        return new double[] {WIDTH / 2.0 + 250 * Math.cos(a), HEIGHT / 2.0 + 200 * Math.sin(a)};
    }

    /**
     * Resident memory over the run's count (frames or calls), fitted after warm-up: all of it,
     * and its anonymous part alone. The rest is pages of mapped files (the JVM's and the
     * libraries' code, the voice's data), which come in as code runs for the first time and
     * are bounded by the files' sizes.
     */
    private static final class Samples {
        private final long total;
        private final long every;
        private long next;
        private final Fit resident = new Fit(), anonymous = new Fit();
        private double first = -1, last, firstAnonymous, lastAnonymous;
        private final long t0 = System.nanoTime();
        /** Every sample from the start, as "count,ms,residentMiB,anonymousMiB", if -Dveltra.soak.trace names a file. */
        private final java.io.PrintStream trace;

        Samples(long total) throws IOException {
            // The sampler itself, compiled now: its JIT compilation takes native memory that
            // the JVM keeps, and would otherwise land inside the measured part of the run.
            for (int i = 0; i < SAMPLER_WARM_UP; i++) memoryMiB();
            this.total = total;
            this.every = Math.max(1, total / 200);
            String file = System.getProperty("veltra.soak.trace");
            this.trace = file == null ? null : new java.io.PrintStream(new java.io.FileOutputStream(file), true);
            if (trace != null) trace.println("count,ms,residentMiB,anonymousMiB");
            this.next = trace != null ? 0 : (long) (total * WARM_UP);
        }

        void take(long count) {
            if (count < next) return;
            next = count + every;
            double[] m = memoryMiB();
            if (trace != null)
                trace.printf("%d,%.0f,%.2f,%.2f%n", count, (System.nanoTime() - t0) / 1e6, m[0], m[1]);
            if (count < total * WARM_UP) return;
            if (first < 0) {
                first = m[0];
                firstAnonymous = m[1];
            }
            last = m[0];
            lastAnonymous = m[1];
            resident.add(count, m[0]);
            anonymous.add(count, m[1]);
        }

        void print(String unit, long per) {
            System.out.printf("%s=%d%n", unit, total);
            System.out.printf("seconds=%.0f%n", (System.nanoTime() - t0) / 1e9);
            System.out.printf("residentAfterWarmUpMiB=%.1f%n", first);
            System.out.printf("residentAtEndMiB=%.1f%n", last);
            System.out.printf("slopeMiBPer%dk=%.2f%n", per / 1000, resident.slope() * per);
            System.out.printf("anonymousAfterWarmUpMiB=%.1f%n", firstAnonymous);
            System.out.printf("anonymousAtEndMiB=%.1f%n", lastAnonymous);
            System.out.printf("anonymousSlopeMiBPer%dk=%.2f%n", per / 1000, anonymous.slope() * per);
        }
    }

    /** Least-squares slope of y over x. */
    private static final class Fit {
        private double n, sx, sy, sxx, sxy;

        void add(double x, double y) {
            n++;
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
        }

        double slope() {
            return (n * sxy - sx * sy) / (n * sxx - sx * sx);
        }
    }

    /** Samples taken before a run, enough for the JIT to compile the sampler at every tier. */
    private static final int SAMPLER_WARM_UP = 20_000;

    /** Resident memory and its anonymous part, in MiB, from /proc/self/status. */
    static double[] memoryMiB() {
        try {
            double resident = -1, anonymous = -1;
            for (String line : Files.readAllLines(Path.of("/proc/self/status"))) {
                if (line.startsWith("VmRSS:")) resident = kib(line);
                else if (line.startsWith("RssAnon:")) anonymous = kib(line);
            }
            return new double[] {resident / 1024, anonymous / 1024};
        } catch (IOException e) {
            throw new IllegalStateException(e);
        }
    }

    private static double kib(String statusLine) {
        return Long.parseLong(statusLine.replaceAll("[^0-9]", ""));
    }
}
