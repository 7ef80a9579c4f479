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
        Path source = sourceOf(className);
        Pattern drop = Pattern.compile(lineToRemove);
        StringBuilder text = new StringBuilder();
        int removed = 0;
        for (String line : readLines(source)) {
            if (drop.matcher(line).find()) {
                removed++;
                continue;
            }
            text.append(line).append('\n');
        }
        if (removed == 0) throw new AssertionError("no line of " + source + " matches " + lineToRemove);
        return compile(className, source, text.toString());
    }

    /**
     * Compiles the host class with the member {@code identifier} renamed (declaration and every
     * use in that file, as a whole word), so the library finds no member of that name while the
     * rest of the class still compiles and runs.
     */
    public static File withRenamed(String className, String identifier) {
        Path source = sourceOf(className);
        String text = String.join("\n", readLines(source)) + "\n";
        String renamed = text.replaceAll("\\b" + Pattern.quote(identifier) + "\\b", identifier + "Missing");
        if (renamed.equals(text)) throw new AssertionError(source + " has no member " + identifier);
        return compile(className, source, renamed);
    }

    private static Path sourceOf(String className) {
        return Path.of(ChildJvm.sourceRoot(), "java", "src", className.replace('.', '/') + ".java");
    }

    private static List<String> readLines(Path source) {
        try {
            return Files.readAllLines(source, StandardCharsets.UTF_8);
        } catch (IOException e) {
            throw new AssertionError(e);
        }
    }

    private static File compile(String className, Path source, String text) {
        try {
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
