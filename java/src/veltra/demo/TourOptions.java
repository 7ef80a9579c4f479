package veltra.demo;

import java.io.File;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

/** The tour's command line. */
public final class TourOptions {
    public static final String USAGE = String.join("\n",
            "usage: veltra.demo.Tour [--falcon] [--hands-on] [--out DIR] [--audio-file FILE | --speakers]",
            "  --falcon           tour the simulated Novint Falcon (default: the simulated Phantom Omni)",
            "  --hands-on         explore the diagram yourself with the mouse, on your display, until Enter",
            "  --out DIR          where the transcript, the screenshots and the speech go (default: tour)",
            "  --audio-file FILE  record the speech into this WAV file",
            "  --speakers         speak through the sound device",
            "Without --audio-file or --speakers the speech goes to DIR/speech.wav when the machine has",
            "no sound device (no /dev/snd/pcm*p), else to the sound device.");

    public final boolean falcon;
    /** A person explores with the mouse instead of the scripted user. */
    public final boolean handsOn;
    public final Path out;
    /** Where the speech is recorded, or null for the sound device. */
    public final Path audioFile;

    private TourOptions(boolean falcon, boolean handsOn, Path out, Path audioFile) {
        this.falcon = falcon;
        this.handsOn = handsOn;
        this.out = out;
        this.audioFile = audioFile;
    }

    /** Reads the arguments; throws IllegalArgumentException with the reason for any it does not know. */
    public static TourOptions parse(String[] args) {
        boolean falcon = false, handsOn = false, speakers = false;
        Path out = Path.of("tour");
        Path audio = null;
        for (int i = 0; i < args.length; i++) {
            switch (args[i]) {
                case "--falcon" -> falcon = true;
                case "--hands-on" -> handsOn = true;
                case "--speakers" -> speakers = true;
                case "--out" -> out = Path.of(value(args, ++i, "--out"));
                case "--audio-file" -> audio = Path.of(value(args, ++i, "--audio-file"));
                default -> throw new IllegalArgumentException("unknown argument: " + args[i]);
            }
        }
        if (speakers && audio != null)
            throw new IllegalArgumentException("--audio-file and --speakers exclude each other");
        if (handsOn && (System.getenv("DISPLAY") == null || System.getenv("DISPLAY").isEmpty()))
            throw new IllegalArgumentException("--hands-on needs a display to show the window on (DISPLAY is not set)");
        if (audio == null && !speakers && !hasSoundDevice()) audio = out.resolve("speech.wav");
        return new TourOptions(falcon, handsOn, out.toAbsolutePath(), audio == null ? null : audio.toAbsolutePath());
    }

    /** The simulator's variable that hands the device to the mouse, and its value. */
    String[] handsOnVariable() {
        return new String[] {falcon ? "VELTRA_SIM_FALCON" : "VELTRA_SIM_OMNI", "mouse"};
    }

    private static String value(String[] args, int i, String option) {
        if (i >= args.length || args[i].startsWith("--"))
            throw new IllegalArgumentException(option + " needs a value");
        return args[i];
    }

    /** A playback device of the kernel's sound system (ALSA names them pcmC<card>D<device>p). */
    static boolean hasSoundDevice() {
        File[] entries = new File("/dev/snd").listFiles();
        if (entries == null) return false;
        for (File f : List.of(entries)) {
            String name = f.getName();
            if (name.startsWith("pcm") && name.endsWith("p") && Files.isWritable(f.toPath())) return true;
        }
        return false;
    }
}
