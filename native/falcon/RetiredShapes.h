#pragma once
#include <H3DUtil/AutoRef.h>

#include <algorithm>
#include <vector>

// The collision objects of effects the device has been told to drop. HAPI's
// haptics thread lets go of an effect when it takes the transfer that replaces
// it (or when its fade ends), and the last reference frees the object where it
// drops. Freeing a set of ten thousand segments and its tree takes most of a
// servo period, so the scene keeps a reference to each old set and frees it on
// the frame's thread once the haptics thread has let go of it.
template <class Shape>
class RetiredShapes {
public:
    // Takes over the scene's reference to `shape`; leaves it empty.
    void retire(H3DUtil::AutoRef<Shape>& shape)
    {
        if (shape.get())
            kept.push_back(shape);
        shape.reset();
    }
    // Frees, here, every set no effect uses any more.
    void freeUnused()
    {
        kept.erase(std::remove_if(kept.begin(), kept.end(),
                                  [](const H3DUtil::AutoRef<Shape>& s) { return s->referencedOnce(); }),
                   kept.end());
    }
    std::size_t size() const { return kept.size(); }

private:
    std::vector<H3DUtil::AutoRef<Shape>> kept;
};
