package veltra.demo;

import java.io.IOException;
import java.lang.management.ManagementFactory;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;

/**
 * Gives the tour the process environment it needs: an X display and, for a recording, the
 * speech library's SAYVOX_AUDIO_FILE, which the library reads from the environment when
 * the voice starts, and for --hands-on the simulator's VELTRA_SIM_OMNI or VELTRA_SIM_FALCON. A JVM cannot change its own environment, so when either is missing
 * the tour runs again in a child JVM with the same options and the environment set,
 * under an Xvfb of its own when there is no display.
 */
final class TourLauncher {
    static final String AUDIO_VARIABLE = "SAYVOX_AUDIO_FILE";
    /** Marks the child, so that a child whose environment is still wrong stops instead of starting another. */
    private static final String CHILD_VARIABLE = "VELTRA_TOUR_CHILD";

    private TourLauncher() {
    }

    /** Whether this JVM's environment already suits the options. */
    static boolean environmentReady(TourOptions options) {
        String display = System.getenv("DISPLAY");
        String audio = System.getenv(AUDIO_VARIABLE);
        boolean audioRight = options.audioFile == null
                ? audio == null || audio.isEmpty()
                : options.audioFile.toString().equals(audio);
        boolean handsOnRight = !options.handsOn
                || options.handsOnVariable()[1].equals(System.getenv(options.handsOnVariable()[0]));
        return display != null && !display.isEmpty() && audioRight && handsOnRight;
    }

    /** Runs the tour in a child JVM with the environment set and returns its exit status. */
    static int runInChild(TourOptions options, String[] args) throws TourFailure, IOException, InterruptedException {
        if (System.getenv(CHILD_VARIABLE) != null)
            throw new TourFailure("the tour's child JVM did not get the environment it was started with");
        List<String> command = new ArrayList<>();
        command.add(Path.of(System.getProperty("java.home"), "bin", "java").toString());
        command.addAll(ManagementFactory.getRuntimeMXBean().getInputArguments());
        command.add("-cp");
        command.add(System.getProperty("java.class.path"));
        command.add(Tour.class.getName());
        command.addAll(List.of(args));

        ProcessBuilder pb = new ProcessBuilder(command).inheritIO();
        Map<String, String> env = pb.environment();
        env.put(CHILD_VARIABLE, "1");
        if (options.audioFile != null) env.put(AUDIO_VARIABLE, options.audioFile.toString());
        else env.remove(AUDIO_VARIABLE);
        if (options.handsOn) env.put(options.handsOnVariable()[0], options.handsOnVariable()[1]);

        PrivateDisplay xvfb = null;
        String display = System.getenv("DISPLAY");
        if (display == null || display.isEmpty()) {
            try {
                xvfb = new PrivateDisplay(150, 199);
            } catch (IOException e) {
                throw new TourFailure("there is no X display (DISPLAY is not set) and Xvfb could not be started: "
                        + e.getMessage());
            }
            env.put("DISPLAY", xvfb.name);
            System.out.println("No display: the tour runs under its own Xvfb on " + xvfb.name + ".");
        }
        Process child = pb.start();
        PrivateDisplay xvfbToStop = xvfb;
        Thread cleanUp = new Thread(() -> {
            child.destroy();
            if (xvfbToStop != null) xvfbToStop.close();
        });
        Runtime.getRuntime().addShutdownHook(cleanUp);
        try {
            return child.waitFor();
        } finally {
            if (xvfb != null) xvfb.close();
            Runtime.getRuntime().removeShutdownHook(cleanUp);
        }
    }
}
