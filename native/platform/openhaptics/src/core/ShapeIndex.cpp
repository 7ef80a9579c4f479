/*
 * Finds ids by hashing to a slot and probing onwards to the id or a free entry.
 */
#include "ShapeIndex.h"

#include <utility>

namespace omnisim {

void ShapeIndex::clear() {
    if (used == 0) return;
    for (Entry& e : table) e.occupied = false;
    used = 0;
}

size_t ShapeIndex::slotOf(unsigned id) const {
    // Shape ids are mostly consecutive: a multiplicative hash spreads them over the table.
    const size_t mask = table.size() - 1;
    size_t i = (static_cast<size_t>(id) * 0x9E3779B97F4A7C15ull >> 32) & mask;
    while (table[i].occupied && table[i].id != id) i = (i + 1) & mask;
    return i;
}

void ShapeIndex::grow() {
    std::vector<Entry> old;
    old.swap(table);
    table.resize(old.empty() ? 16 : old.size() * 2);
    // Slots depend on the table size, so entries are placed anew.
    for (const Entry& e : old)
        if (e.occupied) table[slotOf(e.id)] = e;
}

std::pair<size_t, bool> ShapeIndex::emplace(unsigned id, size_t place) {
    // The free half guarantees that probing ends: 16 entries take 8 ids, the ninth doubles the
    // table. Growing must precede taking the reference.
    if (2 * (used + 1) > table.size()) grow();
    Entry& e = table[slotOf(id)];
    if (e.occupied) return {e.place, false};
    e = {true, id, place};
    ++used;
    return {place, true};
}

const size_t* ShapeIndex::find(unsigned id) const {
    // Also covers the table before its first growth, which has no slots.
    if (used == 0) return nullptr;
    const Entry& e = table[slotOf(id)];
    return e.occupied ? &e.place : nullptr;
}

}  // namespace omnisim
