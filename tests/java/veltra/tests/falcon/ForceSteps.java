package veltra.tests.falcon;

import java.util.List;
import veltra.sim.FalconSimulator.ForceSample;

/**
 * What a force trace says about one event with the hand held still: the largest change
 * between consecutive loops and the time the force took to settle. Only the trailing loops
 * with the hand where the last one has it count; the change at a move of the hand is the
 * user's own.
 */
record ForceSteps(double largestStep, double largestPacedStep, double settleMillis, double from, double to, int loops) {
    /** Within this of the final force (newtons) the force counts as settled. */
    static final double SETTLED = 0.01;
    /** A change smaller than this (newtons) is no change. */
    private static final double MOVED = 1e-3;

    static ForceSteps of(List<ForceSample> trace) {
        int first = trace.size() - 1;
        while (first > 0 && trace.get(first - 1).sameHand(trace.get(trace.size() - 1))) first--;
        List<ForceSample> still = trace.subList(first, trace.size());
        double step = 0;
        double paced = 0;
        for (int i = 1; i < still.size(); i++) {
            double s = still.get(i).stepFrom(still.get(i - 1));
            double periodMillis = (still.get(i).time() - still.get(i - 1).time()) * 1000;
            step = Math.max(step, s);
            paced = Math.max(paced, s / Math.max(1, periodMillis));
        }
        ForceSample start = still.get(0);
        ForceSample end = still.get(still.size() - 1);
        int moved = -1;
        int lastUnsettled = -1;
        for (int i = 0; i < still.size(); i++) {
            if (moved < 0 && still.get(i).stepFrom(start) > MOVED) moved = i;
            if (still.get(i).stepFrom(end) > SETTLED) lastUnsettled = i;
        }
        // From the last loop with the old force to the first for good at the new one.
        double settle = moved < 0 ? 0
                : (still.get(Math.min(lastUnsettled + 1, still.size() - 1)).time() - still.get(Math.max(moved - 1, 0)).time())
                        * 1000;
        return new ForceSteps(step, paced, settle, start.magnitude(), end.magnitude(), still.size());
    }
}
