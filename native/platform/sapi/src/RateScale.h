// The voice's rate scale (-10 ... 10, 0 normal) on espeak-ng's words per minute.
#pragma once

// Monotonic: -10 is espeak-ng's slowest rate, 0 its normal one, 10 its fastest;
// each half of the scale is linear, and rates beyond the ends are held there.
int wordsPerMinuteForRate(long rate);
