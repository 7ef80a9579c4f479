package veltra.testkit;

import veltra.sim.OmniSimulator;

/** The force effects of the simulated Omni, once Pellmoor's fades in and out are over. */
public final class SteadyEffects {
    private SteadyEffects() {
    }

    /** Waits until the effects the device runs stay as they are over two frames in a row. */
    public static void await() {
        long deadline = System.currentTimeMillis() + 10_000;
        String last = effectsNow();
        int steady = 0;
        while (steady < 2) {
            if (System.currentTimeMillis() > deadline) throw new IllegalStateException("the effects never settled: " + last);
            if (!OmniSimulator.waitFrames(1, 20_000)) throw new IllegalStateException("no frames from the library");
            String now = effectsNow();
            steady = now.equals(last) ? steady + 1 : 0;
            last = now;
        }
    }

    private static String effectsNow() {
        StringBuilder b = new StringBuilder();
        for (OmniSimulator.Effect e : OmniSimulator.getEffects())
            b.append(e.id).append(' ').append(e.type).append(' ').append(e.gain).append(' ').append(e.magnitude).append(';');
        return b.toString();
    }
}
