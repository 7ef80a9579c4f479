package veltra.tests.speech;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The Linux voice's record of the calls it received (SAYVOX_CALL_LOG): one line per COM or
 * voice call, and "audio begin/end" lines with sample positions for each utterance.
 */
final class CallLog {
    /** One utterance's audio: where it began and ended in the WAV file, and whether it was cut. */
    record Utterance(int begin, int end, boolean spoken) {
        int length() {
            return end - begin;
        }
    }

    final List<String> lines;
    private final Map<Integer, Integer> begins = new HashMap<>();
    private final Map<Integer, Utterance> utterances = new HashMap<>();

    CallLog(File file) {
        try {
            lines = file.exists() ? Files.readAllLines(file.toPath(), StandardCharsets.UTF_8) : List.of();
        } catch (IOException e) {
            throw new AssertionError("cannot read the call log: " + e, e);
        }
        for (String line : lines) {
            String[] w = line.split(" ");
            if (w.length < 4 || !w[0].equals("audio")) continue;
            int stream = Integer.parseInt(w[2].substring("stream=".length()));
            int position = Integer.parseInt(w[3].substring("position=".length()));
            if (w[1].equals("begin")) begins.put(stream, position);
            else utterances.put(stream, new Utterance(begins.get(stream), position, w[4].equals("spoken")));
        }
    }

    /** The lines starting with the prefix, without it. */
    List<String> after(String prefix) {
        List<String> found = new ArrayList<>();
        for (String line : lines) if (line.startsWith(prefix)) found.add(line.substring(prefix.length()));
        return found;
    }

    /** The utterance of a stream (numbered from 1 in the order texts were queued), or null if it made no sound. */
    Utterance utterance(int stream) {
        return utterances.get(stream);
    }

    int indexOf(String line, int from) {
        for (int i = from; i < lines.size(); i++) if (lines.get(i).equals(line)) return i;
        return -1;
    }

    /** The text a Speak line carries, as the log writes it: the UTF-16 units in hex. */
    static String units(String text) {
        StringBuilder b = new StringBuilder("[");
        for (int i = 0; i < text.length(); i++) b.append(i == 0 ? "" : " ").append(String.format("%04x", (int) text.charAt(i)));
        return b.append("]").toString();
    }

    @Override
    public String toString() {
        return "--- call log:\n" + String.join("\n", lines) + "\n---";
    }
}
