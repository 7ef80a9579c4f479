package veltra.haptics;

/**
 * Receives the commands of a haptics library, one at a time, on the listener thread.
 * The library waits until {@link #handle} returns, so a handler may take the Haptics
 * monitor and change the diagram or set request flags, but must not wait for a request
 * that needs a frame (such as a new haptic id): no frame runs until it returns.
 */
@FunctionalInterface
public interface CommandHandler {
    void handle(HapticCommand command);
}
