package veltra.tests.speech;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.util.List;
import veltra.testkit.Check;
import veltra.testkit.ChildJvm;
import veltra.testkit.Suite;
import veltra.testkit.Test;

/**
 * Sayvox in a real JVM: each case runs SpeechScenario in a child JVM with the voice
 * writing to a WAV file and logging the calls it receives.
 */
public class SpeechSuite {
    public static void main(String[] args) {
        Suite.run(SpeechSuite.class, args);
    }

    private static final int SAMPLES_PER_SECOND = WavFile.SAMPLE_RATE;
    /** espeak-ng's lengths vary a little from one synthesis of a text to the next. */
    private static final double LENGTH_TOLERANCE = 0.05;

    private File audio;
    private ChildJvm.Result result;
    private CallLog log;

    private void run(String mode) {
        run(mode, true);
    }

    private void run(String mode, boolean toFile) {
        run(mode, toFile, null);
    }

    /** With an ALSA configuration, the voice's default sound device is the one it names. */
    private void run(String mode, boolean toFile, String asoundrc) {
        File dir = workDir(mode);
        audio = new File(dir, mode.equals("initFails") ? "no-such-dir/speech.wav" : "speech.wav");
        File callLog = new File(dir, "calls.log");
        ChildJvm child = ChildJvm.of(SpeechScenario.class, mode)
                .env("SAYVOX_AUDIO_FILE", toFile ? audio.getPath() : "")
                .env("SAYVOX_CALL_LOG", callLog.getPath());
        if (asoundrc != null) {
            try {
                Files.writeString(new File(dir, ".asoundrc").toPath(), asoundrc);
            } catch (IOException e) {
                throw new AssertionError(e);
            }
            child.env("HOME", dir.getPath());
        }
        result = child.run().assertNoCheckJniWarnings().assertExit(0);
        Check.equal("true", result.value("done"), "the scenario ran to its end\n" + result.describe());
        log = new CallLog(callLog);
    }

    private static File workDir(String mode) {
        try {
            String artifacts = System.getProperty("veltra.artifacts");
            if (artifacts == null) return Files.createTempDirectory("sayvox-" + mode).toFile();
            File dir = new File(artifacts, "speech/" + mode);
            for (File old : dir.exists() ? dir.listFiles() : new File[0]) old.delete();
            dir.mkdirs();
            return dir;
        } catch (IOException e) {
            throw new AssertionError(e);
        }
    }

    private int value(String key) {
        String v = result.value(key);
        if (v == null) throw new AssertionError("no " + key + " in the scenario's output\n" + result.describe());
        return Integer.parseInt(v);
    }

    private String context() {
        return "\n" + result.describe() + "\n" + log;
    }

    private CallLog.Utterance utterance(int stream) {
        CallLog.Utterance u = log.utterance(stream);
        if (u == null) throw new AssertionError("stream " + stream + " made no sound" + context());
        return u;
    }

    private void checkLength(int expected, int actual, String what) {
        Check.near(expected, actual, expected * LENGTH_TOLERANCE, what + context());
    }

    @Test
    public void rateReachesTheVoiceShiftedByTen() {
        run("rates");
        // 10, 0 and 20 are the normal, slowest and fastest; values beyond are held at those
        // ends, the whole int range included (no overflow in the shift).
        Check.equal(List.of("rate=0", "rate=-10", "rate=10", "rate=10", "rate=-10", "rate=-10", "rate=10", "rate=-10"),
                log.after("SetRate "), "rates received for 10, 0, 20, 25, -3, MIN_VALUE, MAX_VALUE, -100" + context());
    }

    @Test
    public void speakWholeTextReturnsWhenItsAudioIsComplete() {
        run("wholeText");
        int atReturn = value("atReturn");
        Check.isTrue(atReturn > SAMPLES_PER_SECOND, "the phrase (about 1.5 s) was in the file on return: " + atReturn + context());
        Check.equal(atReturn, value("later"), "nothing of it came after the return");
        CallLog.Utterance u = utterance(1);
        Check.isTrue(u.spoken(), "spoken to the end" + context());
        Check.equal(u.end(), atReturn, "the file held the whole utterance on return");
        Check.equal(List.of("0x00000012 text=" + CallLog.units(Phrases.SHORT)), log.after("Speak flags="), "a synchronous, purging, plain-text speak" + context());
    }

    @Test
    public void speakReturnsAtOnceAndSpeechGoesOn() {
        run("speakReturnsAtOnce");
        int whole = value("whole");
        Check.isTrue(value("atReturn") < whole / 4,
                "returned before most of the phrase was heard: " + value("atReturn") + " of " + whole + " samples after " + value("callMillis") + " ms" + context());
        checkLength(whole, value("total"), "the phrase was then spoken to its end");
        Check.isTrue(utterance(2).spoken(), "spoken to the end" + context());
        Check.equal("0x00000013", log.after("Speak flags=").get(1).split(" ")[0], "asynchronous, purging, plain-text speak" + context());
    }

    @Test
    public void secondSpeakCutsTheFirst() {
        run("secondCutsFirst");
        CallLog.Utterance first = utterance(3), second = utterance(4);
        Check.isTrue(!first.spoken() && first.length() > 0 && first.length() < value("whole1") / 2,
                "the first phrase was cut after about 0.7 s: " + first + " of " + value("whole1") + context());
        Check.isTrue(second.spoken(), "the second phrase was spoken to the end" + context());
        checkLength(value("whole2"), second.length(), "the second phrase was complete");
        Check.equal(first.end(), second.begin(), "nothing was heard between the two");
    }

    @Test
    public void shutUpStopsAtOnceAndLeavesNothingWaiting() {
        run("shutUp");
        Check.isTrue(!utterance(1).spoken(), "the phrase was cut" + context());
        Check.isTrue(value("grewAfterShutUp") <= SAMPLES_PER_SECOND / 50, "no more than 20 ms of audio after shutUp returned: " + value("grewAfterShutUp"));
        int firstStop = log.indexOf("Speak flags=0x00000002 text=null", 0);
        Check.isTrue(firstStop >= 0, "a purge with no text" + context());
        int nextSpeak = log.indexOf("Speak flags=0x00000012 text=" + CallLog.units(Phrases.LONG), firstStop);
        for (String line : log.lines.subList(firstStop, nextSpeak))
            Check.isTrue(!line.startsWith("audio begin"), "nothing was spoken after shutUp until the next speak" + context());
        long blocked = value("wholeTextBlockedMillis");
        Check.isTrue(blocked >= 0 && blocked < 2000, "a speakWholeText that shutUp cut returned after " + blocked + " ms, not after its 4 s" + context());
    }

    @Test
    public void emptySpeakStopsCurrentSpeech() {
        run("emptyStops");
        Check.equal("0x00000013 text=[]", log.after("Speak flags=").get(1), "the empty text reaches the voice as only a terminator" + context());
        Check.isTrue(!utterance(1).spoken(), "the phrase was cut" + context());
        Check.isTrue(log.utterance(2) == null, "the empty text made no sound" + context());
        Check.isTrue(value("grewAfterStop") == 0, "no audio after the stop: " + value("grewAfterStop"));
    }

    @Test
    public void fastestRateGivesClearlyShorterAudio() {
        run("rateLengths");
        int slowest = value("rate0"), normal = value("rate10"), fastest = value("rate20");
        Check.isTrue(fastest < normal && normal < slowest, "lengths fall as the rate rises: " + slowest + ", " + normal + ", " + fastest);
        Check.isTrue(fastest < 0.6 * slowest, "rate 20 takes clearly less time than rate 0: " + fastest + " vs " + slowest);
    }

    @Test
    public void textReachesTheVoiceUnitForUnit() {
        run("units");
        List<String> texts = log.after("Speak flags=0x00000012 text=");
        Check.equal("[0061 d83d de00 0062]", texts.get(0), "a surrogate pair, unchanged" + context());
        for (int i = 0; i < Phrases.UNIT_TEXTS.length; i++)
            Check.equal(CallLog.units(Phrases.UNIT_TEXTS[i]), texts.get(i), "text " + i + context());
        Check.equal(List.of(CallLog.units(Phrases.UNIT_TEXTS[0])), log.after("Speak flags=0x00000013 text="), "the same by _speak" + context());
        for (int i = 0; i < Phrases.NUL_TEXTS.length; i++)
            Check.equal(CallLog.units(Phrases.NUL_TEXTS[i][1]), texts.get(Phrases.UNIT_TEXTS.length + i),
                    "a NUL inside the text is spoken as a space, and nothing after it is lost: text " + i + context());
        Check.isTrue(utterance(1).spoken() && utterance(1).length() > 0, "the text with the pair was spoken" + context());
    }

    @Test
    public void initOnAThreadThatHasComReturnsTrue() {
        run("initTwice");
        Check.equal("true", result.value("first"), "first _init");
        Check.equal("true", result.value("second"), "_init on a thread whose COM is initialised");
        Check.equal(List.of("CoInitialize hr=0x00000000", "CoCreateInstance hr=0x00000000", "Release refs=0",
                        "CoInitialize hr=0x00000001", "CoCreateInstance hr=0x00000000"),
                log.lines.subList(0, 5), "the second _init releases the first voice, then finds COM initialised" + context());
        Check.isTrue(value("spoken") > SAMPLES_PER_SECOND, "the second voice speaks" + context());
    }

    @Test
    public void callsOutsideTheContractDoNothingHarmful() {
        run("outOfContract");
        Check.equal("false", result.value("fileBeforeInit"), "no voice was started before _init");
        Check.isTrue(value("spoken") > SAMPLES_PER_SECOND && value("spokenAgain") > SAMPLES_PER_SECOND, "both voices spoke" + context());
        Check.equal(List.of("CoInitialize hr=0x00000000", "CoCreateInstance hr=0x00000000",
                        "Speak flags=0x00000012 text=" + CallLog.units(Phrases.SHORT), "Speak queued stream=1",
                        "Release refs=0", "CoUninitialize",
                        "CoInitialize hr=0x00000000", "CoCreateInstance hr=0x00000000",
                        "Speak flags=0x00000012 text=" + CallLog.units(Phrases.SHORT), "Speak queued stream=1",
                        "Release refs=0", "CoUninitialize"),
                log.lines.stream().filter(l -> !l.startsWith("audio ")).toList(),
                "only the calls with a voice reach it, and each voice is released once" + context());
    }

    @Test
    public void withoutFileOrDeviceSpeechKeepsItsTime() {
        run("silent", false);
        CallLog.Utterance u = utterance(1);
        long heardMillis = u.length() * 1000L / SAMPLES_PER_SECOND;
        Check.isTrue(u.spoken() && heardMillis > 1000, "the phrase was spoken silently: " + u + context());
        Check.isTrue(value("wholeTextMillis") >= heardMillis * 9 / 10,
                "speakWholeText took as long as hearing it would: " + value("wholeTextMillis") + " ms for " + heardMillis + " ms" + context());
        Check.isTrue(value("speakMillis") < heardMillis / 2, "speak returned at once: " + value("speakMillis") + " ms" + context());
    }

    @Test
    public void speaksToTheSoundDeviceWhenThereIsNoFile() {
        // ALSA's null device takes samples as fast as they come: this checks the device
        // path (open, write, drain, drop), not its timing.
        run("device", false, "pcm.!default {\n  type null\n}\n");
        CallLog.Utterance u = utterance(1);
        Check.isTrue(u.spoken() && u.length() > SAMPLES_PER_SECOND, "the phrase went to the device: " + u + context());
        Check.notContains(result.stderr, "ALSA", "no messages from alsa-lib");
    }

    @Test
    public void initReturnsFalseWhenTheVoiceCannotBeCreated() {
        run("initFails");
        Check.equal("false", result.value("init"), "_init's result");
        Check.contains(result.stderr, "Sayvox: cannot write the audio file", "the reason, on standard error");
        // COM stays initialised; with no voice the other calls reach nothing, _dispose included.
        Check.equal(List.of("CoInitialize hr=0x00000000", "CoCreateInstance hr=0x80004005"), log.lines, "calls" + context());
    }
}
