// hlPushAttrib / hlPopAttrib: only the groups of the bits given come back.
#include <gtest/gtest.h>

#include "core/AttribState.h"

using namespace omnisim;

namespace {

// Each of the six groups gets at least one changed value. A value here must differ from the
// group's default, or the test below could not tell a restored group from an untouched one.
AttribState changedEverywhere() {
    AttribState a;
    a.hint.feedbackBufferVertices = 3;
    a.material.front.stiffness = 0.9f;
    a.touch.touchModel = TouchModel::Constraint;
    a.touch.snapDistance = 4;
    a.touch.touchableFace = Face::Back;
    a.transform.touchWorkspace = Matrix4::scale({2, 2, 2});
    a.effect.gain = 0.3;
    a.events.motionLinearTolerance = 5;
    return a;
}

TEST(AttribStack, PopRestoresOnlyTheSavedGroups) {
    // The flags name the groups that must read their defaults again after the pop; the others must
    // keep the values of changedEverywhere.
    struct Case {
        unsigned mask;
        bool hint, material, touch, transform, effect, events;
    } cases[] = {
        {HintBit, true, false, false, false, false, false},
        {TouchBit | MaterialBit, false, true, true, false, false, false},
        {TransformBit, false, false, false, true, false, false},
        {EffectBit, false, false, false, false, true, false},
        {EventsBit, false, false, false, false, false, true},
        {AllAttribBits, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        AttribStack stack;
        AttribState a;  // defaults
        // The push has to come before the change, because it is the defaults that must be saved.
        // With TouchBit | MaterialBit, for example, snapDistance returns to its default while the
        // gain stays at 0.3.
        ASSERT_TRUE(stack.push(c.mask, a));
        a = changedEverywhere();
        ASSERT_TRUE(stack.pop(a));
        AttribState d;
        EXPECT_EQ(a.hint.feedbackBufferVertices, c.hint ? d.hint.feedbackBufferVertices : 3) << c.mask;
        EXPECT_EQ(a.material.front.stiffness, c.material ? d.material.front.stiffness : 0.9f) << c.mask;
        EXPECT_EQ(a.touch.touchableFace, c.touch ? Face::Front : Face::Back) << c.mask;
        EXPECT_EQ(a.touch.snapDistance, c.touch ? d.touch.snapDistance : 4) << c.mask;
        // The changed workspace is a scale by 2, so the matrix is the identity exactly when the
        // transform group was restored.
        EXPECT_EQ(a.transform.touchWorkspace.isIdentity(), c.transform) << c.mask;
        EXPECT_EQ(a.effect.gain, c.effect ? 0 : 0.3) << c.mask;
        EXPECT_EQ(a.events.motionLinearTolerance, c.events ? 1.0 : 5.0) << c.mask;
    }
}

TEST(AttribStack, NestedPushesUnwindInOrder) {
    AttribStack stack;
    AttribState a;
    stack.push(HintBit, a);
    a.hint.feedbackBufferVertices = 10;
    // The second push saves 10 on top of the default 65536, so the pops must take 20 back to 10
    // and then to 65536.
    stack.push(HintBit, a);
    a.hint.feedbackBufferVertices = 20;
    stack.pop(a);
    EXPECT_EQ(a.hint.feedbackBufferVertices, 10);
    stack.pop(a);
    EXPECT_EQ(a.hint.feedbackBufferVertices, 65536);
}

TEST(AttribStack, OverflowAndUnderflowAreRefused) {
    AttribStack stack;
    AttribState a;
    EXPECT_FALSE(stack.pop(a));
    for (size_t i = 0; i < AttribStack::maxDepth; ++i) ASSERT_TRUE(stack.push(HintBit, a));
    // A refused push must leave the stack as it was, which is why the depth is read again
    // afterwards.
    EXPECT_FALSE(stack.push(HintBit, a));
    EXPECT_EQ(stack.depth(), AttribStack::maxDepth);
}

}  // namespace
