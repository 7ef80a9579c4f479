package veltra.testkit;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;
import veltra.demo.PrivateDisplay;

/**
 * One run of a library in a JVM of its own: {@code java -Xcheck:jni} on a scenario class,
 * with the build's libraries on {@code java.library.path} and the host and test jars on the
 * class path. The parent suite passes the paths as system properties ({@code veltra.lib},
 * {@code veltra.classpath}); CTest sets them. Unless the test sets DISPLAY, the child runs
 * on the suite's own Xvfb, so that windows of suites run side by side never cover each other.
 *
 * <pre>
 *   ChildJvm.Result r = ChildJvm.of(MyScenario.class, "arg").env("VELTRA_SIM_OMNI", "absent").run();
 *   r.assertExit(0).assertNoCheckJniWarnings();
 * </pre>
 */
public final class ChildJvm {
    private final String mainClass;
    private final List<String> args = new ArrayList<>();
    private final Map<String, String> env = new LinkedHashMap<>();
    private final List<String> jvmOptions = new ArrayList<>();
    private final List<String> classPathFront = new ArrayList<>();
    private long timeoutSeconds = 90;

    private ChildJvm(String mainClass, String... args) {
        this.mainClass = mainClass;
        this.args.addAll(List.of(args));
    }

    public static ChildJvm of(Class<?> mainClass, String... args) {
        return new ChildJvm(mainClass.getName(), args);
    }

    public static ChildJvm of(String mainClass, String... args) {
        return new ChildJvm(mainClass, args);
    }

    public ChildJvm env(String name, String value) {
        env.put(name, value);
        return this;
    }

    /** A -D property or other JVM option. */
    public ChildJvm jvmOption(String option) {
        jvmOptions.add(option);
        return this;
    }

    /** Puts a directory of classes before the host jar, e.g. a host class with a member missing. */
    public ChildJvm classesFirst(File dir) {
        classPathFront.add(dir.getAbsolutePath());
        return this;
    }

    public ChildJvm timeoutSeconds(long seconds) {
        timeoutSeconds = seconds;
        return this;
    }

    public static String libraryPath() {
        return required("veltra.lib");
    }

    public static String classPath() {
        return required("veltra.classpath");
    }

    /** The source tree's root, for tests that need the host's Java sources. */
    public static String sourceRoot() {
        return required("veltra.source");
    }

    private static String required(String property) {
        String v = System.getProperty(property);
        if (v == null) throw new IllegalStateException("system property " + property + " is not set (run the suite through ctest)");
        return v;
    }

    private static PrivateDisplay suiteDisplay;

    /** The Xvfb of this suite's child JVMs: started on first use, stopped when the suite's JVM ends. */
    private static synchronized PrivateDisplay suiteDisplay() {
        if (suiteDisplay == null) {
            try {
                suiteDisplay = new PrivateDisplay(200, 399);
            } catch (IOException e) {
                throw new AssertionError("could not start the suite's Xvfb: " + e.getMessage(), e);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                throw new AssertionError("interrupted while starting the suite's Xvfb", e);
            }
            Runtime.getRuntime().addShutdownHook(new Thread(suiteDisplay::close));
        }
        return suiteDisplay;
    }

    /** Runs the child with its standard input closed and waits for its end. */
    public Result run() {
        Running r = start();
        r.closeInput();
        return r.finish();
    }

    /** Starts the child and returns at once, its standard input open for {@link Running#writeLine}. */
    public Running start() {
        List<String> command = new ArrayList<>();
        command.add(System.getProperty("java.home") + File.separator + "bin" + File.separator + "java");
        command.add("-Xcheck:jni");
        command.add("-Djava.library.path=" + libraryPath());
        command.addAll(jvmOptions);
        List<String> cp = new ArrayList<>(classPathFront);
        cp.add(classPath());
        command.add("-cp");
        command.add(String.join(File.pathSeparator, cp));
        command.add(mainClass);
        command.addAll(args);

        ProcessBuilder pb = new ProcessBuilder(command);
        // The suite's own display, unless the test chose one (or none).
        if (!env.containsKey("DISPLAY")) pb.environment().put("DISPLAY", suiteDisplayName());
        pb.environment().putAll(env);
        try {
            return new Running(pb.start());
        } catch (IOException e) {
            throw new AssertionError("could not start the child JVM: " + e, e);
        }
    }

    /** The X display of this suite's child JVMs, for tools a test runs on it (xdotool). */
    public static String suiteDisplayName() {
        return suiteDisplay().name;
    }

    /** A child JVM that has been started and not yet waited for. */
    public final class Running {
        private final Process process;
        private final Drain out, err;
        private final long t0 = System.nanoTime();

        private Running(Process process) {
            this.process = process;
            out = new Drain(process.getInputStream());
            err = new Drain(process.getErrorStream());
            out.start();
            err.start();
        }

        public void writeLine(String line) {
            try {
                OutputStream in = process.getOutputStream();
                in.write((line + "\n").getBytes(StandardCharsets.UTF_8));
                in.flush();
            } catch (IOException e) {
                throw new AssertionError("could not write to the child JVM: " + e, e);
            }
        }

        public void closeInput() {
            try {
                process.getOutputStream().close();
            } catch (IOException ignored) {
                // the child ended already
            }
        }

        /** Waits until standard output holds the text; fails with both streams after the time. */
        public void awaitStdout(String text, long timeoutMillis) {
            long deadline = System.nanoTime() + timeoutMillis * 1_000_000;
            while (!out.text().contains(text)) {
                if (System.nanoTime() > deadline || !process.isAlive() && !out.text().contains(text))
                    throw new AssertionError("expected <" + text + "> on the standard output of " + mainClass
                            + " within " + timeoutMillis + " ms\n--- stdout:\n" + out.text() + "--- stderr:\n"
                            + err.text() + "---");
                try {
                    Thread.sleep(20);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    throw new AssertionError("interrupted", e);
                }
            }
        }

        /** Waits for the end, at most the child's time-out, and returns what it left. */
        public Result finish() {
            try {
                boolean finished = process.waitFor(timeoutSeconds, TimeUnit.SECONDS);
                if (!finished) {
                    process.destroyForcibly();
                    process.waitFor();
                }
                out.join();
                err.join();
                Result r = new Result(finished ? process.exitValue() : -1, out.text(), err.text(),
                        (System.nanoTime() - t0) / 1_000_000);
                if (!finished)
                    throw new AssertionError("child JVM " + mainClass + " " + args + " did not end within "
                            + timeoutSeconds + " s\n" + r.describe());
                return r;
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                throw new AssertionError("interrupted", e);
            }
        }
    }

    /** What a child JVM left: its exit status and both streams. */
    public static final class Result {
        public final int exitCode;
        public final String stdout;
        public final String stderr;
        public final long millis;

        Result(int exitCode, String stdout, String stderr, long millis) {
            this.exitCode = exitCode;
            this.stdout = stdout;
            this.stderr = stderr;
            this.millis = millis;
        }

        public Result assertExit(int expected) {
            if (exitCode != expected)
                throw new AssertionError("exit status: expected " + expected + " but was " + exitCode + "\n" + describe());
            return this;
        }

        /** -Xcheck:jni reports misuse as warnings and carries on; any of them fails the test. */
        public Result assertNoCheckJniWarnings() {
            for (String line : (stdout + "\n" + stderr).split("\n")) {
                if (line.startsWith("WARNING in native method") || line.startsWith("WARNING: JNI local refs")
                        || line.contains("FATAL ERROR in native method") || line.startsWith("WARNING: ") && line.contains("JNI"))
                    throw new AssertionError("CheckJNI warning: " + line + "\n" + describe());
            }
            return this;
        }

        /** Lines of standard output, in order. */
        public List<String> stdoutLines() {
            return List.of(stdout.split("\n", -1));
        }

        public List<String> stderrLines() {
            return List.of(stderr.split("\n", -1));
        }

        /** The value of the last stdout line of the form "key=value", or null. */
        public String value(String key) {
            String found = null;
            for (String line : stdout.split("\n")) {
                if (line.startsWith(key + "=")) found = line.substring(key.length() + 1);
            }
            return found;
        }

        public String describe() {
            return "--- exit " + exitCode + " after " + millis + " ms\n--- stdout:\n" + stdout + "--- stderr:\n" + stderr + "---";
        }
    }

    private static final class Drain extends Thread {
        private final InputStream in;
        private final ByteArrayOutputStream buffer = new ByteArrayOutputStream();

        Drain(InputStream in) {
            this.in = in;
            setDaemon(true);
        }

        @Override
        public void run() {
            try {
                in.transferTo(buffer);
            } catch (IOException ignored) {
                // the child ended
            }
        }

        String text() {
            return buffer.toString(StandardCharsets.UTF_8);
        }
    }
}
