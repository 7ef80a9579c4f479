/*
 * Saves whole attribute copies on a bounded stack; a pop writes back just the groups whose bits
 * were given at the push.
 */
#include "AttribState.h"

namespace omnisim {

bool AttribStack::push(unsigned mask, const AttribState& current) {
    if (saved.size() >= maxDepth) return false;
    saved.push_back({mask, current});
    return true;
}

bool AttribStack::pop(AttribState& current) {
    if (saved.empty()) return false;
    // The reference points into the vector, so the entry is removed after its groups are copied.
    const Entry& e = saved.back();
    if (e.mask & HintBit) current.hint = e.state.hint;
    if (e.mask & MaterialBit) current.material = e.state.material;
    if (e.mask & TouchBit) current.touch = e.state.touch;
    if (e.mask & TransformBit) current.transform = e.state.transform;
    if (e.mask & EffectBit) current.effect = e.state.effect;
    if (e.mask & EventsBit) current.events = e.state.events;
    saved.pop_back();
    return true;
}

}  // namespace omnisim
