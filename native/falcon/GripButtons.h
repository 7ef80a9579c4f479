#pragma once

// The Falcon grip's buttons, one press at a time: a press is taken when its bits go
// down, and nothing else is taken until every bit it holds is up again.
class GripButtons {
public:
    // Bit 1 picks and drops, bit 4 switches the edge mode, bits 2 and 8 are one
    // information button.
    static constexpr int pickBit = 1;
    static constexpr int edgeModeBit = 4;
    static constexpr int informationBits = 2 | 8;

    enum class Press { none, pick, edgeMode, information };

    // The press the device's button bits start, if any; none while one is held, and
    // none in the reading that ends it.
    Press take(int buttonBits);

private:
    // The bits of the press being held; 0 when none is.
    int held = 0;
};
