#include "GripButtons.h"

GripButtons::Press GripButtons::take(int buttonBits)
{
    if (held != 0) {
        if (!(buttonBits & held))
            held = 0;
        return Press::none;
    }
    if (buttonBits & edgeModeBit) {
        held = edgeModeBit;
        return Press::edgeMode;
    }
    if (buttonBits & pickBit) {
        held = pickBit;
        return Press::pick;
    }
    // A press of either information bit or both is held until neither is down.
    if (buttonBits & informationBits) {
        held = informationBits;
        return Press::information;
    }
    return Press::none;
}
