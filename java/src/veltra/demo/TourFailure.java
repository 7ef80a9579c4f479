package veltra.demo;

/** The tour did not go as scripted: what was expected in which step, and what came instead. */
public final class TourFailure extends Exception {
    public TourFailure(String message) {
        super(message);
    }
}
