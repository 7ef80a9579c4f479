package veltra.speech;

/**
 * Speaks text through the platform's speech synthesiser (the Windows Speech API, or
 * espeak-ng behind the same interface on Linux). One voice serves the whole process.
 *
 * <p>Call {@link #init()} once and go on only when it returns true; then speak, change
 * the rate and stop in any order; finally call {@link #dispose()} on the thread that
 * called {@code init}.
 */
public class NativeNarrator {
    static {
        System.loadLibrary("Sayvox");
    }

    /** The normal speaking rate; 0 is the slowest and 20 the fastest. */
    public static final int NORMAL_RATE = 10;

    /** Creates the voice; false when the speech synthesiser is not available. */
    public boolean init() {
        return _init();
    }

    /** Releases the voice. */
    public void dispose() {
        _dispose();
    }

    /** Stops whatever is being said and starts saying {@code text}; returns at once. */
    public void speak(String text) {
        _speak(text);
    }

    /** Stops whatever is being said, says {@code text} and returns when it has been said. */
    public void speakWholeText(String text) {
        _speakWholeText(text);
    }

    /** Sets the rate for the texts spoken after this call: 0 (slowest) to 20 (fastest). */
    public void setRate(int rate) {
        _setRate(rate);
    }

    /** Stops speaking at once. */
    public void shutUp() {
        _shutUp();
    }

    private native boolean _init();

    private native void _dispose();

    private native void _speak(String text);

    private native void _speakWholeText(String text);

    private native void _setRate(int rate);

    private native void _shutUp();
}
