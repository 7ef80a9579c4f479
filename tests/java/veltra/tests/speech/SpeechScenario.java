package veltra.tests.speech;

import static veltra.tests.speech.Phrases.LONG;
import static veltra.tests.speech.Phrases.SHORT;
import static veltra.tests.speech.Phrases.UNIT_TEXTS;
import static veltra.tests.speech.Phrases.NUL_TEXTS;

import java.io.File;
import veltra.speech.NativeNarrator;

/**
 * One run of Sayvox in this JVM, in the mode named by the first argument. The voice
 * writes to the WAV file named by SAYVOX_AUDIO_FILE (when set) and logs its calls to
 * SAYVOX_CALL_LOG. Prints "key=value" lines the suite reads; a failed step exits with 3.
 */
public final class SpeechScenario {
    private static final NativeNarrator narrator = new NativeNarrator();
    private static File audio;

    public static void main(String[] args) throws Exception {
        String file = System.getenv("SAYVOX_AUDIO_FILE");
        audio = file == null ? null : new File(file);
        switch (args[0]) {
            case "rates" -> rates();
            case "wholeText" -> wholeText();
            case "speakReturnsAtOnce" -> speakReturnsAtOnce();
            case "secondCutsFirst" -> secondCutsFirst();
            case "shutUp" -> shutUp();
            case "emptyStops" -> emptyStops();
            case "rateLengths" -> rateLengths();
            case "units" -> units();
            case "initTwice" -> initTwice();
            case "outOfContract" -> outOfContract();
            case "silent", "device" -> silent();
            case "initFails" -> initFails();
            default -> fail("unknown mode " + args[0]);
        }
        System.out.println("done=true");
    }

    private static void rates() {
        init();
        for (int rate : new int[] {10, 0, 20, 25, -3, Integer.MIN_VALUE, Integer.MAX_VALUE, -100}) narrator.setRate(rate);
        narrator.dispose();
    }

    private static void wholeText() throws InterruptedException {
        init();
        int before = samples();
        long t0 = System.nanoTime();
        narrator.speakWholeText(SHORT);
        print("callMillis", (System.nanoTime() - t0) / 1_000_000);
        print("atReturn", samples() - before);
        Thread.sleep(500);
        print("later", samples() - before);
        narrator.dispose();
    }

    private static void speakReturnsAtOnce() throws InterruptedException {
        init();
        int whole = spokenWhole(LONG);
        print("whole", whole);
        int before = samples();
        long t0 = System.nanoTime();
        narrator.speak(LONG);
        print("callMillis", (System.nanoTime() - t0) / 1_000_000);
        print("atReturn", samples() - before);
        print("total", waitForSilence() - before);
        narrator.dispose();
    }

    private static void secondCutsFirst() throws InterruptedException {
        init();
        print("whole1", spokenWhole(LONG));
        print("whole2", spokenWhole(SHORT));
        narrator.speak(LONG);
        Thread.sleep(700);
        narrator.speak(SHORT);
        waitForSilence();
        narrator.dispose();
    }

    private static void shutUp() throws InterruptedException {
        init();
        narrator.speak(LONG);
        Thread.sleep(600);
        narrator.shutUp();
        int atReturn = samples();
        Thread.sleep(800);
        print("grewAfterShutUp", samples() - atReturn);

        // A thread blocked in speakWholeText is let go when the speech is cut.
        long[] blockedMillis = {-1};
        Thread speaker = new Thread(() -> {
            long t0 = System.nanoTime();
            narrator.speakWholeText(LONG);
            blockedMillis[0] = (System.nanoTime() - t0) / 1_000_000;
        });
        speaker.start();
        Thread.sleep(600);
        narrator.shutUp();
        speaker.join(10_000);
        print("wholeTextBlockedMillis", blockedMillis[0]);
        narrator.dispose();
    }

    private static void emptyStops() throws InterruptedException {
        init();
        narrator.speak(LONG);
        Thread.sleep(600);
        narrator.speak("");
        Thread.sleep(100);  // the empty speak returns before the purge has been heard
        int stoppedAt = samples();
        Thread.sleep(800);
        print("grewAfterStop", samples() - stoppedAt);
        narrator.dispose();
    }

    private static void rateLengths() {
        init();
        for (int rate : new int[] {0, 10, 20}) {
            narrator.setRate(rate);
            print("rate" + rate, spokenWhole(SHORT));
        }
        narrator.dispose();
    }

    private static void units() {
        init();
        for (String text : UNIT_TEXTS) narrator.speakWholeText(text);
        narrator.speak(UNIT_TEXTS[0]);
        for (String[] row : NUL_TEXTS) narrator.speakWholeText(row[0]);
        narrator.shutUp();
        narrator.dispose();
    }

    private static void initTwice() {
        print("first", narrator.init());
        print("second", narrator.init());
        print("spoken", spokenWhole(SHORT));
        narrator.dispose();
    }

    private static void outOfContract() {
        // No voice yet.
        narrator.dispose();
        narrator.speak("x");
        narrator.speakWholeText("x");
        narrator.setRate(5);
        narrator.shutUp();
        print("fileBeforeInit", audio.exists());
        init();
        narrator.speak(null);
        narrator.speakWholeText(null);
        print("spoken", spokenWhole(SHORT));
        narrator.dispose();
        // The voice is gone.
        narrator.dispose();
        narrator.speak("x");
        narrator.speakWholeText("x");
        narrator.setRate(5);
        narrator.shutUp();
        // And a new one works.
        init();
        print("spokenAgain", spokenWhole(SHORT));
        narrator.dispose();
    }

    private static void initFails() {
        print("init", narrator.init());
        narrator.speak("x");
        narrator.setRate(3);
        narrator.shutUp();
        narrator.dispose();
    }

    private static void silent() {
        init();
        long t0 = System.nanoTime();
        narrator.speakWholeText(SHORT);
        print("wholeTextMillis", (System.nanoTime() - t0) / 1_000_000);
        t0 = System.nanoTime();
        narrator.speak(LONG);
        print("speakMillis", (System.nanoTime() - t0) / 1_000_000);
        narrator.shutUp();
        narrator.dispose();
    }

    private static void init() {
        if (!narrator.init()) fail("_init returned false");
    }

    /** Speaks the text to its end and returns the number of samples it took. */
    private static int spokenWhole(String text) {
        int before = samples();
        narrator.speakWholeText(text);
        return samples() - before;
    }

    /** Waits until the file has stopped growing and returns its sample count. */
    private static int waitForSilence() throws InterruptedException {
        long deadline = System.nanoTime() + 30_000_000_000L;
        int last = samples();
        long quietSince = System.nanoTime();
        while (System.nanoTime() - quietSince < 400_000_000L) {
            if (System.nanoTime() > deadline) fail("the voice did not fall silent");
            Thread.sleep(20);
            int now = samples();
            if (now != last) {
                last = now;
                quietSince = System.nanoTime();
            }
        }
        return last;
    }

    private static int samples() {
        return audio == null || !audio.exists() ? 0 : WavFile.samples(audio);
    }

    private static void print(String key, Object value) {
        System.out.println(key + "=" + value);
    }

    private static void fail(String message) {
        System.out.println("failed=" + message);
        System.exit(3);
    }
}
