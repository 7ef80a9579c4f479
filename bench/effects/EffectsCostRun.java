package veltra.bench.effects;

import veltra.bench.frame.GeneratedDiagram;
import veltra.haptics.HapticListenerThread;
import veltra.haptics.Node;
import veltra.haptics.Tarnwell;
import veltra.sim.FalconSimulator;

/**
 * One measured run of Tarnwell with a generated diagram: arguments node count, edge count,
 * seconds to measure, and the number of diagram changes to make afterwards (0 for none).
 * The hand sweeps over the workspace all the time. Prints "key=value" lines: the mean and
 * longest work of one haptics loop, in wall time and in processor time, and the longest
 * period while nothing changes; with changes, the longest period and the longest loop work
 * in processor time in the loops around each change (from just before it until the new
 * effects have run for a while) with the periods more than 0.5 ms off the nominal one, per
 * thousand, and the same over as many loops with no change.
 */
public final class EffectsCostRun {
    static final int WIDTH = 800, HEIGHT = 600;
    // Loops measured after a change has been taken: longer than a cross-fade between the
    // old and the new effects, and than the haptics thread takes to drop the old ones.
    static final long LOOPS_AFTER_CHANGE = 250;

    public static void main(String[] args) throws Exception {
        int nodes = Integer.parseInt(args[0]), edges = Integer.parseInt(args[1]);
        double seconds = Double.parseDouble(args[2]);
        int changes = Integer.parseInt(args[3]);

        // Loading the simulator registers the simulated Falcon with a real HAPI.
        FalconSimulator.resetLoopStats();
        HapticListenerThread listener = new HapticListenerThread(c -> { });
        listener.startListening();
        Tarnwell library = new Tarnwell();
        library.setListener(listener);
        if (!library.start(WIDTH, HEIGHT)) fail("the device did not start");
        GeneratedDiagram diagram = new GeneratedDiagram(nodes, edges, WIDTH, HEIGHT);
        diagram.nodes.forEach(n -> n.hapticId = n.diagramId);
        diagram.edges.forEach(e -> e.hapticId = e.diagramId);
        synchronized (library) {
            library.currentNodes.addAll(diagram.nodes);
            library.currentEdges.addAll(diagram.edges);
        }
        Thread hand = new Thread(EffectsCostRun::sweep, "hand");
        hand.setDaemon(true);
        hand.start();
        takeChange(library);

        FalconSimulator.resetLoopStats();
        awaitTicks(Math.round(seconds * 1000));
        FalconSimulator.LoopStats steady = FalconSimulator.loopStats();
        System.out.printf("meanWorkUs=%.2f%nmaxWorkUs=%.1f%nmeanCpuUs=%.2f%nmaxCpuUs=%.1f%nmaxPeriodMs=%.3f%nperiods=%d%n",
                steady.meanWork() * 1e6, steady.maxWork() * 1e6, steady.meanProcessorWork() * 1e6,
                steady.maxProcessorWork() * 1e6, steady.maxPeriod() * 1e3, steady.periods());

        if (changes > 0) {
            double worstPeriod = 0, worstWork = 0, quietPeriod = 0, quietWork = 0;
            long periods = 0, late = 0, quietPeriods = 0, quietLate = 0;
            for (int i = 0; i < changes; i++) {
                FalconSimulator.resetLoopStats();
                long ticks = FalconSimulator.tickCount();
                Node moved = diagram.nodes.get(i % diagram.nodes.size());
                synchronized (library) {
                    moved.x += i % 2 == 0 ? 1 : -1;
                }
                takeChange(library);
                awaitTicks(LOOPS_AFTER_CHANGE);
                FalconSimulator.LoopStats around = FalconSimulator.loopStats();
                worstPeriod = Math.max(worstPeriod, around.maxPeriod());
                worstWork = Math.max(worstWork, around.maxProcessorWork());
                periods += around.periods();
                late += around.periods() - around.periodsWithinHalfMs();
                // As many loops again with no change, for the machine's own hiccups.
                long spanned = FalconSimulator.tickCount() - ticks;
                FalconSimulator.resetLoopStats();
                awaitTicks(spanned);
                FalconSimulator.LoopStats quiet = FalconSimulator.loopStats();
                quietPeriod = Math.max(quietPeriod, quiet.maxPeriod());
                quietWork = Math.max(quietWork, quiet.maxProcessorWork());
                quietPeriods += quiet.periods();
                quietLate += quiet.periods() - quiet.periodsWithinHalfMs();
            }
            System.out.printf("changeMaxPeriodMs=%.3f%nchangeMaxWorkMs=%.3f%nquietMaxPeriodMs=%.3f%nquietMaxWorkMs=%.3f%n",
                    worstPeriod * 1e3, worstWork * 1e3, quietPeriod * 1e3, quietWork * 1e3);
            // Periods more than 0.5 ms off the nominal 977 us, per thousand.
            System.out.printf("changeOffPerMille=%.2f%nquietOffPerMille=%.2f%n", 1000.0 * late / periods,
                    1000.0 * quietLate / quietPeriods);
        }
        library.shutdown();
        listener.stopListening();
    }

    /** Marks the diagram changed and waits until a frame has rebuilt it and the loop runs the new effects. */
    static void takeChange(Tarnwell library) throws InterruptedException {
        long transfers = FalconSimulator.transferCount();
        library.diagramChanged();
        long deadline = System.currentTimeMillis() + 120_000;
        while (FalconSimulator.transferCount() == transfers) {
            if (System.currentTimeMillis() > deadline) fail("no rebuild within 120 s");
            Thread.sleep(1);
        }
        if (!FalconSimulator.awaitTransfersTaken(120_000)) fail("the loop did not take the rebuild");
    }

    static void awaitTicks(long n) {
        if (!FalconSimulator.awaitTicks(n, 120_000)) fail("no " + n + " haptics loops within 120 s");
    }

    /** A Lissajous path over the whole workspace, a point each millisecond. */
    static void sweep() {
        long t0 = System.nanoTime();
        while (true) {
            double t = (System.nanoTime() - t0) / 1e9;
            FalconSimulator.moveTo(0.045 * Math.sin(2 * Math.PI * 0.13 * t), 0.035 * Math.sin(2 * Math.PI * 0.21 * t),
                    0.002 * Math.sin(2 * Math.PI * 0.5 * t));
            try {
                Thread.sleep(1);
            } catch (InterruptedException e) {
                return;
            }
        }
    }

    static void fail(String why) {
        System.out.println("error=" + why);
        System.exit(3);
    }
}
