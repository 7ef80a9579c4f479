package veltra.bench.frame;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;

/** An older commit of this tree, built by scripts/build-baseline.sh for a before/after benchmark. */
public final class BaselineBuild {
    private BaselineBuild() {}

    /**
     * Builds (or brings up to date) the commit's libraries with Pellmoor's probe build
     * (variant "probed") and returns the baseline's build directory.
     */
    public static Path probed(Path source, String rev) throws IOException, InterruptedException {
        ProcessBuilder pb = new ProcessBuilder(source.resolve("scripts/build-baseline.sh").toString(), rev, "probed");
        pb.directory(source.toFile());
        pb.redirectError(ProcessBuilder.Redirect.INHERIT);
        Process p = pb.start();
        String[] out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8).trim().split("\n");
        if (p.waitFor() != 0) throw new IllegalStateException("build-baseline.sh " + rev + " probed failed");
        return Path.of(out[out.length - 1]);
    }
}
