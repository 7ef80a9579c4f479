// Shape id -> the shape's place in a frame, rebuilt in every frame. An open-addressing table
// whose entries are kept when it is cleared, so that refilling it frame after frame does
// not allocate; it grows with the largest number of ids seen at once and never shrinks.
#pragma once

#include <cstddef>
#include <vector>

namespace omnisim {

class ShapeIndex {
public:
    // Forgets every id, keeping the table.
    void clear();
    // Stores `place` for `id` unless it has one already. Returns the place the id has now and
    // whether it was added.
    std::pair<size_t, bool> emplace(unsigned id, size_t place);
    // The place stored for `id`, or null.
    const size_t* find(unsigned id) const;
    size_t size() const { return used; }

private:
    struct Entry {
        bool occupied = false;
        unsigned id = 0;
        size_t place = 0;
    };
    size_t slotOf(unsigned id) const;  // where id is, or the free entry where it would go
    void grow();

    std::vector<Entry> table;  // a power of two in size, kept at most half full
    size_t used = 0;
};

}  // namespace omnisim
