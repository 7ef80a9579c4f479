#pragma once

// What the scene's state numbers mean, where more than one place asks.

// Attraction 0 (requested) or 1 (pulling).
inline bool attracting(int attractState)
{
    return attractState == 0 || attractState == 1;
}

// Pick-up 1 (idle) or 3 (stop requested): no element is held or about to be.
inline bool nothingHeld(int pickUpState)
{
    return pickUpState == 1 || pickUpState == 3;
}
