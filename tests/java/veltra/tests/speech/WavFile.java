package veltra.tests.speech;

import java.io.File;
import java.io.IOException;
import java.io.RandomAccessFile;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;

/** Reads the audio file the voice writes, checking that it is a whole 16-bit mono PCM WAV file. */
final class WavFile {
    static final int SAMPLE_RATE = 22050;
    private static final int HEADER = 44;

    private WavFile() {
    }

    /** The number of samples the file holds; fails when it is not a valid WAV file. */
    static int samples(File file) {
        try (RandomAccessFile in = new RandomAccessFile(file, "r")) {
            if (in.length() < HEADER) throw new AssertionError("WAV file shorter than its header: " + in.length() + " bytes");
            byte[] h = new byte[HEADER];
            in.readFully(h);
            // Read after the header: the file may grow meanwhile, but never shrinks.
            long length = in.length();
            ByteBuffer b = ByteBuffer.wrap(h).order(ByteOrder.LITTLE_ENDIAN);
            check(tag(h, 0).equals("RIFF") && tag(h, 8).equals("WAVE") && tag(h, 12).equals("fmt ") && tag(h, 36).equals("data"),
                    "RIFF/WAVE/fmt/data tags");
            int dataBytes = b.getInt(40);
            check(b.getInt(4) == 36 + dataBytes, "RIFF size " + b.getInt(4) + " for " + dataBytes + " data bytes");
            check(b.getInt(16) == 16 && b.getShort(20) == 1 && b.getShort(22) == 1, "PCM mono");
            check(b.getInt(24) == SAMPLE_RATE && b.getInt(28) == 2 * SAMPLE_RATE, "22050 Hz");
            check(b.getShort(32) == 2 && b.getShort(34) == 16, "16-bit samples");
            check(dataBytes >= 0 && dataBytes % 2 == 0 && HEADER + (long) dataBytes <= length,
                    "data size " + dataBytes + " within a file of " + length + " bytes");
            return dataBytes / 2;
        } catch (IOException e) {
            throw new AssertionError("cannot read " + file + ": " + e, e);
        }
    }

    private static String tag(byte[] h, int at) {
        return new String(h, at, 4, java.nio.charset.StandardCharsets.US_ASCII);
    }

    private static void check(boolean ok, String what) {
        if (!ok) throw new AssertionError("invalid WAV file: " + what);
    }
}
