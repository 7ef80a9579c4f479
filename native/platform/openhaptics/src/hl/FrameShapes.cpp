#include "FrameShapes.h"

#include <utility>

namespace omnisim {

const CapturedShape* FrameShapes::find(unsigned id) const {
    const size_t* place = index.find(id);
    return place ? &shapes[*place] : nullptr;
}

void FrameShapes::recycle() {
    // The first place goes on top, where slotFor takes the next slot from.
    for (size_t i = shapes.size(); i-- > 0;) spare.push_back(std::move(shapes[i]));
    shapes.clear();
    index.clear();
}

CapturedShape& FrameShapes::slotFor(unsigned id) {
    auto [place, added] = index.emplace(id, shapes.size());
    if (!added) return shapes[place];
    if (spare.empty()) {
        shapes.emplace_back();
    } else {
        shapes.push_back(std::move(spare.back()));
        spare.pop_back();
    }
    return shapes.back();
}

}  // namespace omnisim
