package veltra.tests.bridge;

import java.util.BitSet;
import java.util.List;

/** A bit set that notes every get(i) the bridge makes, as "row,i", and may throw from an index on. */
public class RecordingBitSet extends BitSet {
    private static final long serialVersionUID = 1L;
    private final int row;
    private final List<String> gets;
    private final int throwFrom;

    public RecordingBitSet(int row, List<String> gets, int throwFrom) {
        this.row = row;
        this.gets = gets;
        this.throwFrom = throwFrom;
    }

    public RecordingBitSet(int row, List<String> gets) {
        this(row, gets, Integer.MAX_VALUE);
    }

    @Override
    public boolean get(int bitIndex) {
        gets.add(row + "," + bitIndex);
        if (bitIndex >= throwFrom) throw new IllegalStateException("bit " + bitIndex + " of row " + row + " read");
        return super.get(bitIndex);
    }
}
