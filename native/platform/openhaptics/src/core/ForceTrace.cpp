/*
 * Keeps the latest force samples in a fixed ring, overwriting the oldest once full.
 */
#include "ForceTrace.h"

namespace omnisim {

ForceTrace::ForceTrace(size_t capacity) : ring_(capacity > 0 ? capacity : 1) {}

void ForceTrace::record(const ForceSample& sample) {
    ring_[next_] = sample;
    next_ = (next_ + 1) % ring_.size();
    if (size_ < ring_.size()) ++size_;
}

std::vector<ForceSample> ForceTrace::since(uint64_t afterTick) const {
    std::vector<ForceSample> out;
    // Adding the ring's size first avoids unsigned wrap-around: 4 slots, 3 kept, next_ 3 give (3 +
    // 4 - 3) % 4 = 0.
    const size_t first = (next_ + ring_.size() - size_) % ring_.size();
    for (size_t i = 0; i < size_; ++i) {
        const ForceSample& s = ring_[(first + i) % ring_.size()];
        if (s.tick > afterTick) out.push_back(s);
    }
    return out;
}

}  // namespace omnisim
