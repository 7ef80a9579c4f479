// Shape and effect ids: fresh consecutive ranges, never 0 (HL_OBJECT_ANY), unique until
// deleted. By default ids move forwards, so a deleted id is not handed out again soon;
// asked for the lowest free range, a freed id comes back at once.
#pragma once

#include <cstddef>
#include <set>

namespace omnisim {

class IdAllocator {
public:
    // The first id of `range` consecutive fresh ids; 0 when range < 1 or ids ran out.
    unsigned generate(int range, bool lowestFree = false);
    void release(unsigned first, int range);
    bool isLive(unsigned id) const { return live.count(id) != 0; }

private:
    std::set<unsigned> live;
    unsigned next = 1;
};

}  // namespace omnisim
