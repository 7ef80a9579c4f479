/*
 * Converts a voice rate to words per minute in whole numbers.
 */
#include "RateScale.h"

#include <espeak-ng/speak_lib.h>

int wordsPerMinuteForRate(long rate) {
    constexpr long steps = 10;
    if (rate > steps) rate = steps;
    if (rate < -steps) rate = -steps;
    const long span = rate >= 0 ? espeakRATE_MAXIMUM - espeakRATE_NORMAL : espeakRATE_NORMAL - espeakRATE_MINIMUM;
    // Multiplying before dividing keeps precision: for rate 5, 275 * 5 / 10 is 137, giving 312.
    return static_cast<int>(espeakRATE_NORMAL + span * rate / steps);
}
