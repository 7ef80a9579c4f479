package veltra.demo;

import java.io.IOException;
import java.io.PrintWriter;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Locale;

import veltra.haptics.HapticCommand;

/**
 * What the hand felt, as a table others can analyse: {@code feel.csv}, one row per sample
 * of the device's servo state that is kept (every 10 ms), and one more at each command the
 * library sends, so that no touch falls between two samples.
 *
 * <pre>
 * time_s,step,device_x,device_y,proxy_x,proxy_y,force_x,force_y,force_z,force_n,touched,command
 * 3.512,1,281.0,160.2,280.0,160.0,0.012,-0.301,0.000,0.301,11,
 * 3.570,1,...,2,t 2
 * </pre>
 *
 * Times are seconds since the tour began (as in the transcript); {@code step} is the step of
 * the script (0 while the tour starts up, 1 for a hands-on session); positions are pixels of the
 * diagram (x right, y down); forces are newtons along the device's axes (x right, y up, z
 * towards the user); {@code touched} is the element the library last announced ('s' or
 * 't'), empty after 'u'; {@code command} is the command of that moment, code and element id.
 */
final class FeelRecorder {
    static final String HEADER =
            "time_s,step,device_x,device_y,proxy_x,proxy_y,force_x,force_y,force_z,force_n,touched,command";
    static final long PERIOD_MILLIS = 10;

    private final PrintWriter out;
    private final Transcript clock;
    private final ScriptedUser hand;
    private final Thread sampler;
    private volatile boolean running = true;
    private int step;
    private Integer touched;

    FeelRecorder(Path file, Transcript clock, ScriptedUser hand) throws IOException {
        this.out = new PrintWriter(Files.newBufferedWriter(file, StandardCharsets.UTF_8));
        this.clock = clock;
        this.hand = hand;
        out.println(HEADER);
        sampler = new Thread(this::sampleUntilClosed, "feel recorder");
        sampler.setDaemon(true);
    }

    void start() {
        sampler.start();
    }

    synchronized void step(int number) {
        step = number;
    }

    /** Called by the listener thread before the editor acts on the command. */
    synchronized void command(HapticCommand c) {
        if (!running) return;
        switch (c.cmd()) {
            case 's', 't' -> touched = c.diagramElementID();
            case 'u' -> touched = null;
            default -> { }
        }
        row(c.cmd() + " " + c.diagramElementID());
    }

    private void sampleUntilClosed() {
        while (running) {
            synchronized (this) {
                if (running) row("");
            }
            try {
                Thread.sleep(PERIOD_MILLIS);
            } catch (InterruptedException e) {
                return;
            }
        }
    }

    private void row(String command) {
        double[] device = hand.position(), proxy = hand.proxyPosition(), f = hand.force();
        double size = Math.sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
        out.println(String.format(Locale.ROOT, "%.3f,%d,%.1f,%.1f,%.1f,%.1f,%.3f,%.3f,%.3f,%.3f,%s,%s",
                clock.seconds(), step, device[0], device[1], proxy[0], proxy[1], f[0], f[1], f[2], size,
                touched == null ? "" : touched.toString(), command));
    }

    /** Stops the sampling and closes the file. */
    void close() throws InterruptedException {
        synchronized (this) {
            running = false;
        }
        sampler.interrupt();
        sampler.join();
        synchronized (this) {
            out.close();
        }
    }
}
