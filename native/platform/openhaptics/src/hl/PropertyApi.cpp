// Surface state for the shapes that follow (materials, touch model, touchable face) and
// the attribute stack that saves and restores it.
#include <HL/hl.h>

#include "Context.h"
#include "Enumerants.h"

using namespace omnisim;

namespace {

// Points into m, so the setter writes and the getter reads through one name check. Null means
// pname is not a material property.
float* materialValue(Material& m, HLenum pname) {
    if (pname == HL_STIFFNESS) return &m.stiffness;
    if (pname == HL_DAMPING) return &m.damping;
    if (pname == HL_STATIC_FRICTION) return &m.staticFriction;
    if (pname == HL_DYNAMIC_FRICTION) return &m.dynamicFriction;
    if (pname == HL_POPTHROUGH) return &m.popthrough;
    return nullptr;
}

// On failure out is left unset, so callers may read it only after a true return.
bool faceOf(HLenum e, Face& out) {
    if (e == HL_FRONT) out = Face::Front;
    else if (e == HL_BACK) out = Face::Back;
    else if (e == HL_FRONT_AND_BACK) out = Face::FrontAndBack;
    else return false;
    return true;
}

}  // namespace

extern "C" {

HLAPI void HLAPIENTRY hlMaterialf(HLenum face, HLenum pname, HLfloat param) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    Face f;
    MaterialState& m = ctx->attrib.material;
    // Whether the pointer is null depends on pname alone, so checking the front also covers the
    // dereference of m.back below. Both checks come before any write, so a refused call changes
    // nothing.
    if (!faceOf(face, f) || !materialValue(m.front, pname)) {
        raise(HL_INVALID_ENUM);
        return;
    }
    // Negated so that NaN, which fails both comparisons, is refused too; 0 and 1 themselves are
    // accepted.
    if (!(param >= 0.0f && param <= 1.0f)) {
        raise(HL_INVALID_VALUE);
        return;
    }
    // HL_FRONT_AND_BACK passes both tests: a param of 0.5 lands in front and back alike, while
    // HL_BACK skips this line and HL_FRONT the next.
    if (f != Face::Back) *materialValue(m.front, pname) = param;
    if (f != Face::Front) *materialValue(m.back, pname) = param;
}

HLAPI void HLAPIENTRY hlGetMaterialfv(HLenum face, HLenum pname, HLfloat* params) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    Face f;
    MaterialState& m = ctx->attrib.material;
    // One value: the front's for HL_FRONT and HL_FRONT_AND_BACK, the back's for HL_BACK.
    if (!faceOf(face, f) || !materialValue(m.front, pname)) {
        raise(HL_INVALID_ENUM);
        return;
    }
    if (!params) {
        raise(HL_INVALID_VALUE);
        return;
    }
    params[0] = *materialValue(f == Face::Back ? m.back : m.front, pname);
}

HLAPI void HLAPIENTRY hlTouchableFace(HLenum mode) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    Face f;
    if (!faceOf(mode, f)) {
        raise(HL_INVALID_ENUM);
        return;
    }
    ctx->attrib.touch.touchableFace = f;
}

// An unknown mode queues an error and leaves the current model in force.
HLAPI void HLAPIENTRY hlTouchModel(HLenum mode) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (mode == HL_CONTACT)
        ctx->attrib.touch.touchModel = TouchModel::Contact;
    else if (mode == HL_CONSTRAINT)
        ctx->attrib.touch.touchModel = TouchModel::Constraint;
    else
        raise(HL_INVALID_ENUM);
}

HLAPI void HLAPIENTRY hlTouchModelf(HLenum pname, HLfloat param) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (pname != HL_SNAP_DISTANCE) {
        raise(HL_INVALID_ENUM);
        return;
    }
    // Zero is allowed and there is no upper limit; the negated test also refuses NaN.
    if (!(param >= 0.0f)) {
        raise(HL_INVALID_VALUE);
        return;
    }
    ctx->attrib.touch.snapDistance = param;
}

HLAPI void HLAPIENTRY hlPushAttrib(HLbitfield mask) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    // The stack reports a refused push by returning false, which becomes a queued error rather
    // than a failure the caller sees directly.
    if (!ctx->attribStack.push(mask, ctx->attrib)) raise(HL_STACK_OVERFLOW);
}

HLAPI void HLAPIENTRY hlPopAttrib(void) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (!ctx->attribStack.pop(ctx->attrib)) raise(HL_STACK_UNDERFLOW);
}

}  // extern "C"
