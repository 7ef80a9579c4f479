#include "Enumerants.h"

#include <cstring>

#include "../core/AttribState.h"

extern "C" {

// Each enumerant's text is its own name, so that code can print it.
#define HL_ENUMERANT(name) const HLenum name = #name;
#include <HL/hlEnumerants.inc>
#undef HL_ENUMERANT

// 0 is never a shape id, so it can stand for "any shape" in events.
const HLint HL_OBJECT_ANY = 0;
const HLint HL_HINT_BIT = omnisim::HintBit;
const HLint HL_MATERIAL_BIT = omnisim::MaterialBit;
const HLint HL_TOUCH_BIT = omnisim::TouchBit;
const HLint HL_TRANSFORM_BIT = omnisim::TransformBit;
const HLint HL_EFFECT_BIT = omnisim::EffectBit;
const HLint HL_EVENTS_BIT = omnisim::EventsBit;

}  // extern "C"

namespace omnisim {

namespace {

// Addresses of the exported pointers; read at call time, after static initialisation.
const HLenum* const allEnumerants[] = {
#define HL_ENUMERANT(name) &name,
#include <HL/hlEnumerants.inc>
#undef HL_ENUMERANT
};

bool oneOf(HLenum e, std::initializer_list<HLenum> options) {
    for (HLenum o : options)
        if (e == o) return true;
    return false;
}

}  // namespace

bool isEnumerant(HLenum e) {
    if (!e) return false;
    for (const HLenum* p : allEnumerants)
        if (*p == e) return true;
    return false;
}

HLenum enumerantNamed(const char* name) {
    if (!name) return nullptr;
    for (const HLenum* p : allEnumerants)
        if (std::strcmp(*p, name) == 0) return *p;
    return nullptr;
}

bool isErrorCode(HLenum e) {
    return oneOf(e, {HL_NO_ERROR, HL_INVALID_ENUM, HL_INVALID_VALUE, HL_INVALID_OPERATION,
                     HL_STACK_OVERFLOW, HL_STACK_UNDERFLOW, HL_OUT_OF_MEMORY, HL_DEVICE_ERROR,
                     HL_INVALID_LICENSE});
}

bool isEventName(HLenum e) {
    return oneOf(e, {HL_EVENT_1BUTTONDOWN, HL_EVENT_1BUTTONUP, HL_EVENT_2BUTTONDOWN,
                     HL_EVENT_2BUTTONUP, HL_EVENT_3BUTTONDOWN, HL_EVENT_3BUTTONUP, HL_EVENT_TOUCH,
                     HL_EVENT_UNTOUCH, HL_EVENT_MOTION, HL_EVENT_SAFETYDOWN, HL_EVENT_SAFETYUP,
                     HL_EVENT_INKWELLDOWN, HL_EVENT_INKWELLUP, HL_EVENT_CALIBRATION_UPDATE,
                     HL_EVENT_CALIBRATION_INPUT});
}


}  // namespace omnisim
