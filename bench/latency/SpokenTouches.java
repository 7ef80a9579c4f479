package veltra.bench.latency;

import java.io.File;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicLong;
import java.util.concurrent.locks.LockSupport;
import java.util.function.BooleanSupplier;
import veltra.haptics.HapticListenerThread;
import veltra.haptics.Pellmoor;
import veltra.sim.OmniSimulator;
import veltra.speech.NativeNarrator;

/**
 * An editor that speaks the name of what the Omni touches (Sayvox writing into the WAV file
 * that SAYVOX_AUDIO_FILE names), and touches of the lone target of a {@link LoneTargetDiagram},
 * each timed from the move of the stylus to the listener holding 't' and to the first sample
 * of the name in the file. Before each touch the stylus rests off the node until the file has
 * been still for 150 ms; it then moves at a random moment of a frame.
 */
public final class SpokenTouches {
    /** How often the WAV file is looked at: the figures are late by up to this, plus the timer's slack. */
    public static final long POLL_NANOS = 50_000;
    public static final boolean SPIN = Boolean.getBoolean("veltra.latency.spin");

    public final List<Double> toT = new ArrayList<>(), toSample = new ArrayList<>(), endToEnd = new ArrayList<>();
    private final NativeNarrator narrator = new NativeNarrator();
    private final AtomicLong tAt = new AtomicLong();
    private final RandomFrameMoment moment = new RandomFrameMoment(() -> OmniSimulator.waitFrames(1, 60_000));
    private final String name;
    private final File wav;
    private final HapticListenerThread listener;

    /** The target is the node of diagram id 1, named `name`; other touches are spoken as "other". */
    public SpokenTouches(String name, File wav) throws InterruptedException {
        if (!narrator.init()) throw new IllegalStateException("no voice");
        this.name = name;
        this.wav = wav;
        listener = new HapticListenerThread(c -> {
            if (c.cmd() != 't') return;
            boolean target = c.diagramElementID() == 1;
            if (target) tAt.compareAndSet(0, System.nanoTime());
            narrator.speak(target ? name : "other");
        });
        listener.startListening();
    }

    /**
     * Starts Pellmoor with this editor as its listener and hands it a lone-target diagram of
     * the given size, the target named as this editor speaks it.
     */
    public LoneTargetDiagram startPellmoor(Pellmoor omni, int nodeCount, int edgeCount) throws InterruptedException {
        omni.setListener(listener);
        if (!omni.start(LoneTargetDiagram.WIDTH, LoneTargetDiagram.HEIGHT))
            throw new IllegalStateException("the simulated device did not start");
        LoneTargetDiagram diagram = new LoneTargetDiagram(nodeCount, edgeCount, name, () -> newHapticId(omni));
        diagram.addTo(omni);
        return diagram;
    }

    /** A fresh id from the library; the diagram is built before anything can interrupt this thread. */
    private static int newHapticId(Pellmoor omni) {
        try {
            return omni.newHapticId();
        } catch (InterruptedException e) {
            throw new IllegalStateException(e);
        }
    }

    /** Touches the target warmUp + samples times; keeps the figures of the last `samples`. */
    public void measure(int targetHapticId, int warmUp, int samples) throws InterruptedException {
        for (int i = 0; i < warmUp + samples; i++) {
            OmniSimulator.moveDeviceToDiagramPixel(LoneTargetDiagram.AWAY[0], LoneTargetDiagram.AWAY[1]);
            waitUntil(() -> !OmniSimulator.isTouching(targetHapticId));
            OmniSimulator.waitFrames(2, 60_000);
            awaitStill(150);
            moment.await();
            tAt.set(0);
            long before = wav.length();
            long movedAt = System.nanoTime();
            OmniSimulator.moveDeviceToDiagramPixel(LoneTargetDiagram.NODE[0], LoneTargetDiagram.NODE[1]);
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
    }

    /** Ends the listener and the voice; after the library has shut down. */
    public void dispose() {
        listener.stopListening();
        narrator.dispose();
    }

    private void awaitStill(long millis) throws InterruptedException {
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

    /** Waits, in steps of 0.2 ms, for at most 10 s. */
    public static void waitUntil(BooleanSupplier condition) throws InterruptedException {
        long deadline = System.nanoTime() + 10_000_000_000L;
        while (!condition.getAsBoolean()) {
            if (System.nanoTime() > deadline) throw new IllegalStateException("timed out");
            Thread.sleep(0, 200_000);
        }
    }
}
