#include "IdAllocator.h"

#include <climits>

namespace omnisim {

unsigned IdAllocator::generate(int range, bool lowestFree) {
    if (range < 1) return 0;
    const unsigned span = static_cast<unsigned>(range - 1);
    if (lowestFree) {
        unsigned first = 1;
        for (auto it = live.lower_bound(first); it != live.end() && *it <= first + span; it = live.lower_bound(first)) {
            if (UINT_MAX - *it <= span) return 0;
            first = *it + 1;
        }
        if (UINT_MAX - first < span) return 0;
        for (unsigned i = 0; i <= span; ++i) live.insert(first + i);
        return first;
    }
    // Ids move forwards, so a deleted id is not handed out again soon; only after running
    // out at the top does the search start again from 1.
    unsigned first = next;
    bool wrapped = false;
    for (;;) {
        if (first == 0 || UINT_MAX - first < span) {
            if (wrapped) return 0;
            wrapped = true;
            first = 1;
            continue;
        }
        if (wrapped && first >= next) return 0;
        auto it = live.lower_bound(first);
        if (it == live.end() || *it > first + span) {
            for (unsigned i = 0; i <= span; ++i) live.insert(first + i);
            next = first + span + 1;
            if (next == 0) next = 1;
            return first;
        }
        first = *it + 1;
    }
}

void IdAllocator::release(unsigned first, int range) {
    for (int i = 0; i < range; ++i) live.erase(first + i);
}

}  // namespace omnisim
