package veltra.tests.release;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.TreeSet;

/**
 * Loads the three libraries as an editor does, through the host's classes, and prints each
 * shared library of ours the process mapped, one "mapped PATH" line each, so a test can
 * see where they came from. Run with java.library.path naming the installed lib/ only.
 */
public final class LoadInstalled {
    public static void main(String[] args) throws Exception {
        for (String host : List.of("veltra.haptics.Pellmoor", "veltra.haptics.Tarnwell", "veltra.speech.NativeNarrator"))
            Class.forName(host, true, LoadInstalled.class.getClassLoader());
        TreeSet<String> mapped = new TreeSet<>();
        for (String line : Files.readAllLines(Path.of("/proc/self/maps"))) {
            int slash = line.indexOf('/');
            if (slash < 0) continue;
            String path = line.substring(slash);
            String name = Path.of(path).getFileName().toString();
            if (name.matches("lib(Pellmoor|Tarnwell|Sayvox|HD|HL|HAPI|H3DUtil)\\.so")) mapped.add(path);
        }
        for (String path : mapped) System.out.println("mapped " + path);
    }
}
