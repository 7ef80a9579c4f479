// The force each servo step sent to the motors, for the last few seconds: a bounded ring
// that a test reads to find how the force changed from one step to the next.
#pragma once

#include <cstdint>
#include <vector>

#include "Vec3.h"

namespace omnisim {

struct ForceSample {
    uint64_t tick = 0;  // the servo step's number
    double millis = 0;  // when it ran, ms on the simulator's clock
    Vec3 force;         // N, workspace axes
};

class ForceTrace {
public:
    explicit ForceTrace(size_t capacity);

    void record(const ForceSample& sample);
    // The kept samples of steps after `afterTick`, oldest first.
    std::vector<ForceSample> since(uint64_t afterTick) const;

private:
    std::vector<ForceSample> ring_;
    size_t next_ = 0;
    size_t size_ = 0;
};

}  // namespace omnisim
