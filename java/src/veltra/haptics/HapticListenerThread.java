package veltra.haptics;

/**
 * Takes the commands a haptics library sends. The library enters this object's monitor,
 * writes the six fields, calls notify() and then wait(); this thread reads the fields,
 * hands the command to its handler and calls notify(), which lets the library go on.
 *
 * <p>Start it with {@link #startListening()} before the library is started: a command
 * that arrives while this thread is not waiting would be lost and stop the library.
 */
public class HapticListenerThread extends Thread {
    public char cmd;
    public int diagramElementID;
    public double x;
    public double y;
    public double startX;
    public double startY;

    private final CommandHandler handler;
    private boolean listening;
    private boolean stopRequested;

    public HapticListenerThread(CommandHandler handler) {
        super("haptic-listener");
        setDaemon(true);
        this.handler = handler;
    }

    /** Starts the thread and returns once it is waiting for the first command. */
    public void startListening() throws InterruptedException {
        start();
        synchronized (this) {
            while (!listening) wait();
        }
    }

    /** Ends the thread once it is waiting (after the library has returned). */
    public synchronized void stopListening() {
        stopRequested = true;
        notifyAll();
    }

    @Override
    public void run() {
        synchronized (this) {
            listening = true;
            notifyAll();
            while (true) {
                // The library never sends code 0, so a wake-up without a command is spurious.
                while (cmd == 0 && !stopRequested) {
                    try {
                        wait();
                    } catch (InterruptedException e) {
                        return;
                    }
                }
                if (stopRequested) return;
                HapticCommand command = new HapticCommand(cmd, diagramElementID, x, y, startX, startY);
                cmd = 0;
                try {
                    handler.handle(command);
                } catch (RuntimeException | Error e) {
                    // The library is blocked until we answer: report and go on.
                    System.err.println("haptic listener: the handler failed on '" + command.cmd() + "': " + e);
                }
                notify();
            }
        }
    }
}
