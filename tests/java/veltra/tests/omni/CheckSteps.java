package veltra.tests.omni;

import java.util.ArrayList;
import java.util.List;
import veltra.sim.OmniSimulator;

/**
 * A script the haptics thread runs at its event checks (OmniSimulator's event check hook):
 * each step waits for the check it acts at, acts, and hands over to the next step from the
 * next call on. So a test acts at a known point of a known frame, whatever the scheduling.
 */
final class CheckSteps implements OmniSimulator.EventCheck {
    /** A step: true once it has acted at this call. */
    interface Step {
        boolean at(boolean delivered, int[] codes, int[] objects);
    }

    private final List<Step> steps = new ArrayList<>();
    private int next;
    private boolean done;
    private RuntimeException failure;

    /** Acts before the events of the next check are delivered. */
    CheckSteps before(Runnable action) {
        return step((delivered, codes, objects) -> {
            if (delivered) return false;
            action.run();
            return true;
        });
    }

    /** Acts after the events of the next check were delivered, just before the click handling. */
    CheckSteps after(Runnable action) {
        return step((delivered, codes, objects) -> {
            if (!delivered) return false;
            action.run();
            return true;
        });
    }

    /** Acts before the delivery of the first check that holds this event for this shape. */
    CheckSteps beforeEvent(int code, int shape, Runnable action) {
        return step((delivered, codes, objects) -> {
            if (delivered || !holds(codes, objects, code, shape)) return false;
            action.run();
            return true;
        });
    }

    /** Acts before the delivery of the first check for which the condition holds. */
    CheckSteps beforeWhen(java.util.function.BooleanSupplier condition, Runnable action) {
        return step((delivered, codes, objects) -> {
            if (delivered || !condition.getAsBoolean()) return false;
            action.run();
            return true;
        });
    }

    /** Lets the next n checks pass whole: the next step acts n frames later. */
    CheckSteps skip(int n) {
        for (int i = 0; i < n; ++i) after(() -> { });
        return this;
    }

    CheckSteps step(Step s) {
        steps.add(s);
        return this;
    }

    private static boolean holds(int[] codes, int[] objects, int code, int shape) {
        for (int i = 0; i < codes.length; ++i)
            if (codes[i] == code && (shape == 0 || objects[i] == shape)) return true;
        return false;
    }

    @Override
    public synchronized void check(boolean delivered, int[] codes, int[] objects) {
        if (done) return;
        try {
            if (steps.get(next).at(delivered, codes, objects)) ++next;
        } catch (RuntimeException e) {
            failure = e;
            next = steps.size();
        }
        if (next == steps.size()) {
            done = true;
            notifyAll();
        }
    }

    /** Hooks the script in, waits until its last step has acted, and unhooks it. */
    void run(long timeoutMillis) throws InterruptedException {
        OmniSimulator.setEventCheckHook(this);
        try {
            long deadline = System.currentTimeMillis() + timeoutMillis;
            synchronized (this) {
                while (!done) {
                    long left = deadline - System.currentTimeMillis();
                    if (left <= 0) throw new IllegalStateException("the check script stopped at step " + next);
                    wait(left);
                }
            }
        } finally {
            OmniSimulator.setEventCheckHook(null);
        }
        if (failure != null) throw failure;
    }

    /** Holds the haptics thread until the clock has passed the moment (System.nanoTime). */
    static void holdUntil(long nanos) {
        while (System.nanoTime() < nanos) Thread.onSpinWait();
    }
}
