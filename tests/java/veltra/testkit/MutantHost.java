package veltra.testkit;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.regex.Pattern;
import javax.tools.JavaCompiler;
import javax.tools.ToolProvider;

/**
 * A host class compiled with one member taken out, to show what a library does with a
 * Java side that lacks something it binds. The class comes from the host's own source
 * (java/src), so it is exactly the real class but for the removed declaration.
 */
public final class MutantHost {
    private MutantHost() {
    }

    /**
     * Compiles {@code java/src/<classPath>.java} with every line matching {@code lineToRemove}
     * deleted, and returns the directory of the resulting classes.
     */
    public static File without(String className, String lineToRemove) {
        try {
            Path source = Path.of(ChildJvm.sourceRoot(), "java", "src", className.replace('.', '/') + ".java");
            Pattern drop = Pattern.compile(lineToRemove);
            List<String> lines = Files.readAllLines(source, StandardCharsets.UTF_8);
            StringBuilder text = new StringBuilder();
            int removed = 0;
            for (String line : lines) {
                if (drop.matcher(line).find()) {
                    removed++;
                    continue;
                }
                text.append(line).append('\n');
            }
            if (removed == 0) throw new AssertionError("no line of " + source + " matches " + lineToRemove);
            Path dir = Files.createTempDirectory("veltra-mutant");
            Path srcDir = dir.resolve("src").resolve(className.substring(0, className.lastIndexOf('.')).replace('.', '/'));
            Files.createDirectories(srcDir);
            Path mutated = srcDir.resolve(source.getFileName());
            Files.writeString(mutated, text, StandardCharsets.UTF_8);
            Path classes = dir.resolve("classes");
            Files.createDirectories(classes);
            JavaCompiler javac = ToolProvider.getSystemJavaCompiler();
            int rc = javac.run(null, null, null, "-nowarn", "-d", classes.toString(), "-cp", ChildJvm.classPath(), mutated.toString());
            if (rc != 0) throw new AssertionError("the mutant " + className + " did not compile");
            return classes.toFile();
        } catch (IOException e) {
            throw new AssertionError(e);
        }
    }
}
