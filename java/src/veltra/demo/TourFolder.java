package veltra.demo;

import java.io.IOException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.regex.Pattern;

/**
 * The tour's output folder. A tour starts from a folder without the files of an earlier
 * tour, so that the screenshots and plots beside a transcript are the transcript's own
 * (a hands-on session draws one plot and no screenshot). Only the kinds of file a tour
 * writes are removed; anything else the user keeps there stays.
 */
final class TourFolder {
    /** The transcript, the samples, the recording, the screenshots and the plots. */
    private static final Pattern TOUR_FILE =
            Pattern.compile("transcript\\.txt|feel\\.csv|speech\\.wav|(plot-)?\\d\\d-[a-z0-9-]+\\.png");

    private TourFolder() {
    }

    /** Creates the folder, or removes from it what an earlier tour left there. */
    static void prepare(Path dir) throws IOException {
        Files.createDirectories(dir);
        try (DirectoryStream<Path> files = Files.newDirectoryStream(dir)) {
            for (Path f : files) {
                if (Files.isRegularFile(f) && TOUR_FILE.matcher(f.getFileName().toString()).matches())
                    Files.delete(f);
            }
        }
    }
}
