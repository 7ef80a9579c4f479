// HL's own matrices (HL_MODELVIEW, HL_VIEWTOUCH, HL_TOUCHWORKSPACE), which work like their
// OpenGL namesakes, and the workspace box.
#include <HL/hl.h>

#include "Context.h"

using namespace omnisim;

namespace {

// The limit counts saved matrices and leaves out the current one: 32 pushes in a mode fit, and the
// 33rd raises HL_STACK_OVERFLOW.
constexpr size_t maxMatrixStackDepth = 32;

// Multiplies m onto the current matrix (C = C * m, m applying first, as in GL).
void multiply(const Matrix4& m) {
    // The translate, rotate, scale and ortho calls leave the test for a context to this one, so
    // without a context they do nothing and raise nothing.
    HlContext* ctx = currentContext();
    if (!ctx) return;
    Matrix4& c = currentMatrix(*ctx);
    // The order matters: hlTranslated(10, 0, 0) followed by hlScaled(2, 2, 2) takes x = 1 to 2 and
    // then to 12, while m * c would give 22.
    c = c * m;
}

std::vector<Matrix4>& currentStack(HlContext& ctx) {
    // Each mode has a stack of its own, indexed by the enum's value, so a matrix pushed in one
    // mode can only be popped in that mode. A new MatrixMode value needs an entry in matrixStack.
    return ctx.matrixStack[static_cast<int>(ctx.attrib.transform.matrixMode)];
}

}  // namespace

extern "C" {

HLAPI void HLAPIENTRY hlMatrixMode(HLenum mode) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    TransformState& t = ctx->attrib.transform;
    // Only the selection changes; the matrices and their stacks stay as they are. An unknown mode
    // leaves the earlier selection in force.
    if (mode == HL_MODELVIEW) t.matrixMode = MatrixMode::Modelview;
    else if (mode == HL_VIEWTOUCH) t.matrixMode = MatrixMode::ViewTouch;
    else if (mode == HL_TOUCHWORKSPACE) t.matrixMode = MatrixMode::TouchWorkspace;
    else raise(HL_INVALID_ENUM);
}

HLAPI void HLAPIENTRY hlPushMatrix(void) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    auto& stack = currentStack(*ctx);
    if (stack.size() >= maxMatrixStackDepth) {
        raise(HL_STACK_OVERFLOW);
        return;
    }
    // The current matrix is copied and stays current, so later multiplications build on it until
    // hlPopMatrix brings the copy back.
    stack.push_back(currentMatrix(*ctx));
}

HLAPI void HLAPIENTRY hlPopMatrix(void) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    auto& stack = currentStack(*ctx);
    // back() and pop_back() are undefined on an empty vector, so an unmatched pop must stop here,
    // with the current matrix unchanged.
    if (stack.empty()) {
        raise(HL_STACK_UNDERFLOW);
        return;
    }
    currentMatrix(*ctx) = stack.back();
    stack.pop_back();
}

HLAPI void HLAPIENTRY hlLoadIdentity(void) {
    HlContext* ctx = currentContext();
    if (ctx) currentMatrix(*ctx) = Matrix4();
}

HLAPI void HLAPIENTRY hlLoadMatrixd(const HLdouble* m) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (!m) {
        raise(HL_INVALID_VALUE);
        return;
    }
    currentMatrix(*ctx) = Matrix4::from(m);
}

HLAPI void HLAPIENTRY hlLoadMatrixf(const HLfloat* m) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (!m) {
        raise(HL_INVALID_VALUE);
        return;
    }
    currentMatrix(*ctx) = Matrix4::from(m);
}

HLAPI void HLAPIENTRY hlMultMatrixd(const HLdouble* m) {
    if (!m) {
        // The null test has to come before Matrix4::from reads the array. The error is raised only
        // with a context, as in the load calls.
        if (currentContext()) raise(HL_INVALID_VALUE);
        return;
    }
    multiply(Matrix4::from(m));
}

HLAPI void HLAPIENTRY hlMultMatrixf(const HLfloat* m) {
    if (!m) {
        if (currentContext()) raise(HL_INVALID_VALUE);
        return;
    }
    multiply(Matrix4::from(m));
}

HLAPI void HLAPIENTRY hlTranslated(HLdouble x, HLdouble y, HLdouble z) { multiply(Matrix4::translation({x, y, z})); }
HLAPI void HLAPIENTRY hlTranslatef(HLfloat x, HLfloat y, HLfloat z) { multiply(Matrix4::translation({x, y, z})); }
HLAPI void HLAPIENTRY hlRotated(HLdouble a, HLdouble x, HLdouble y, HLdouble z) { multiply(Matrix4::rotation(a, {x, y, z})); }
HLAPI void HLAPIENTRY hlRotatef(HLfloat a, HLfloat x, HLfloat y, HLfloat z) { multiply(Matrix4::rotation(a, {x, y, z})); }
HLAPI void HLAPIENTRY hlScaled(HLdouble x, HLdouble y, HLdouble z) { multiply(Matrix4::scale({x, y, z})); }
HLAPI void HLAPIENTRY hlScalef(HLfloat x, HLfloat y, HLfloat z) { multiply(Matrix4::scale({x, y, z})); }

HLAPI void HLAPIENTRY hlOrtho(HLdouble left, HLdouble right, HLdouble bottom, HLdouble top,
                              HLdouble zNear, HLdouble zFar) {
    // Equal limits would make the projection divide by zero. Reversed limits pass, and mirror that
    // axis.
    if (left == right || bottom == top || zNear == zFar) {
        if (currentContext()) raise(HL_INVALID_VALUE);
        return;
    }
    multiply(Matrix4::ortho(left, right, bottom, top, zNear, zFar));
}

HLAPI void HLAPIENTRY hlWorkspace(HLdouble left, HLdouble bottom, HLdouble back, HLdouble right,
                                  HLdouble top, HLdouble front) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    // Written as a negated "all in order" so that a NaN limit, for which every comparison is
    // false, is refused too. A refused box leaves the old workspace whole.
    if (!(left < right && bottom < top && back < front)) {
        raise(HL_INVALID_VALUE);
        return;
    }
    Workspace& w = ctx->attrib.transform.workspace;
    w.min[0] = left;
    w.min[1] = bottom;
    w.min[2] = back;
    w.max[0] = right;
    w.max[1] = top;
    w.max[2] = front;
}

}  // extern "C"
