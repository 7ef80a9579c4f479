package veltra.demo;

import java.util.ArrayList;
import java.util.List;
import java.util.function.Predicate;

import veltra.haptics.HapticCommand;

/**
 * The commands a handler has received, in order of arrival, for threads that wait for one.
 * Positions in the log serve as marks: a wait looks only at what came at or after its mark.
 */
final class CommandLog {
    private final List<HapticCommand> commands = new ArrayList<>();

    synchronized void add(HapticCommand command) {
        commands.add(command);
        notifyAll();
    }

    /** The number of commands logged so far: a mark to wait from. */
    synchronized int size() {
        return commands.size();
    }

    synchronized HapticCommand get(int index) {
        return commands.get(index);
    }

    /** The commands at or after {@code from}, as they are now. */
    synchronized List<HapticCommand> since(int from) {
        return List.copyOf(commands.subList(from, commands.size()));
    }

    /**
     * Waits until a command at or after position {@code from} matches, and returns its
     * position, or -1 when none came within the time.
     */
    synchronized int await(int from, Predicate<HapticCommand> match, long timeoutMillis) throws InterruptedException {
        long deadline = System.nanoTime() + timeoutMillis * 1_000_000;
        int seen = from;
        while (true) {
            for (; seen < commands.size(); seen++) {
                if (match.test(commands.get(seen))) return seen;
            }
            long left = (deadline - System.nanoTime()) / 1_000_000;
            if (left <= 0) return -1;
            wait(left);
        }
    }

    /** Whether a matching command has come at or after {@code from}. */
    synchronized boolean seen(int from, Predicate<HapticCommand> match) {
        for (int i = from; i < commands.size(); i++) {
            if (match.test(commands.get(i))) return true;
        }
        return false;
    }
}
