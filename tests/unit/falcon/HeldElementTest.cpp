/*
 * Follows a HeldElement from the choice of a point or segment, through Java's confirmation and the
 * placing of the spring, to the drop. The stages are choosing, spring due and holding, and
 * confirm, hold and putDown move between them in that order. A choice stores the primitive's
 * index, its element id and where it was taken. After a rebuild, renumber uses the id to find the
 * new index, and drags are reported only while holding.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "FalconSettings.h"
#include "HeldElement.h"

namespace {

using Ids = std::map<std::size_t, int>;

// Checks all the stage queries together, so that a step which leaves two stages true at once
// fails. Picked up covers both later stages, spring due and holding, hence the negated choosing.
void expectStage(const HeldElement& held, bool choosing, bool springDue, bool holding, const std::string& when)
{
    EXPECT_EQ(choosing, held.choosing()) << when;
    EXPECT_EQ(springDue, held.springDue()) << when;
    EXPECT_EQ(holding, held.holding()) << when;
    EXPECT_EQ(!choosing, held.pickedUp()) << when;
}

} // namespace

TEST(HeldElement, CarriesFromConfirmationThroughTheSpringToTheDrop)
{
    HeldElement held;
    expectStage(held, true, false, false, "at first");
    held.chooseSegment(4, 12, Point3{0.01, 0.02, 0.03});
    expectStage(held, true, false, false, "chosen");
    // The spring is placed only after Java confirmed.
    held.hold();
    expectStage(held, true, false, false, "a spring before the confirmation");
    held.confirm();
    expectStage(held, false, true, false, "confirmed");
    held.hold();
    expectStage(held, false, false, true, "holding");
    // Dropping clears the chosen primitive but not the place where the segment was taken, and a
    // second putDown leaves that place alone too.
    held.putDown();
    expectStage(held, true, false, false, "dropped");
    EXPECT_FALSE(held.point());
    EXPECT_FALSE(held.segment());
    // Where the segment was taken stays as it was, in device units, for a later drop.
    EXPECT_EQ(0.01, held.segmentTakenAt().x);
    EXPECT_EQ(0.02, held.segmentTakenAt().y);
    held.putDown();
    EXPECT_EQ(0.01, held.segmentTakenAt().x);
}

TEST(HeldElement, AChoiceReplacesTheOneBeforeOfEitherKind)
{
    HeldElement held;
    held.chooseSegment(4, 12, Point3{0.01, 0.02, 0});
    held.choosePoint(2, 7, Point3{0.03, 0.04, 0});
    EXPECT_EQ(PrimitiveRef{2}, held.point());
    EXPECT_FALSE(held.segment());
    EXPECT_EQ(7, held.id());
    held.chooseSegment(5, 13, Point3{0.05, 0.06, 0});
    EXPECT_FALSE(held.point());
    EXPECT_EQ(PrimitiveRef{5}, held.segment());
    EXPECT_EQ(13, held.id());
    EXPECT_EQ(0.05, held.segmentTakenAt().x);
}

TEST(HeldElement, ReportsADragOnceTheHandMovedMoreThanAStep)
{
    // Positions are multiples of the step, so the cases hold for whatever value the setting has.
    const double step = FalconSettings::dragStep;
    HeldElement held;
    held.choosePoint(0, 7, Point3{0, 0, 0});
    EXPECT_FALSE(held.dragTo(Point3{2 * step, 0, 0})) << "not carried yet";
    held.confirm();
    EXPECT_FALSE(held.dragTo(Point3{2 * step, 0, 0})) << "the spring not placed yet";
    held.hold();
    // Depth does not count; the step is measured from the chosen point's position.
    EXPECT_FALSE(held.dragTo(Point3{0.6 * step, 0.6 * step, 1}));
    // The distance in the plane counts, not each axis: 0.6 and 0.6 steps make about 0.85, too
    // little, while 0.8 and 0.8 make about 1.13.
    EXPECT_TRUE(held.dragTo(Point3{0.8 * step, 0.8 * step, 0}));
    // From where the last drag was reported.
    EXPECT_FALSE(held.dragTo(Point3{1.5 * step, 0.8 * step, 0}));
    // The refused position at 1.5 steps did not become the new reference: from 0.8 to 1.9 is 1.1
    // steps, whereas from 1.5 it would be just 0.4.
    EXPECT_TRUE(held.dragTo(Point3{1.9 * step, 0.8 * step, 0}));
    held.putDown();
    EXPECT_FALSE(held.dragTo(Point3{5 * step, 0, 0})) << "dropped";
}

TEST(HeldElement, ARebuildFindsTheChosenElementByItsId)
{
    struct Case {
        std::string name;
        bool point;     // a point chosen (else a segment)
        bool confirmed; // Java confirmed the pick-up
        Ids pointIds, segmentIds;
        PrimitiveRef expectedPoint, expectedSegment;
        bool expectedPickedUp;
    };
    // The maps go from new index to element id. Id 7 also appears in the map of the other kind,
    // where it must not be taken: a chosen point is looked up among points alone, a segment among
    // segments. Segments can share an id, as 9 does in the third row. An element that is gone ends
    // the carry.
    const Case cases[] = {
        {"point renumbered", true, true, {{0, 9}, {1, 7}}, {{0, 7}}, 1, std::nullopt, true},
        {"point removed", true, true, {{0, 9}}, {{0, 7}}, std::nullopt, std::nullopt, false},
        {"segment renumbered", false, true, {{0, 7}}, {{0, 9}, {1, 9}, {2, 7}}, std::nullopt, 2, true},
        {"segment removed", false, true, {{0, 7}}, {{0, 9}}, std::nullopt, std::nullopt, false},
        {"removed before confirmation", true, false, {}, {}, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        HeldElement held;
        if (c.point)
            held.choosePoint(3, 7, Point3{});
        else
            held.chooseSegment(3, 7, Point3{});
        if (c.confirmed)
            held.confirm();
        held.renumber(c.pointIds, c.segmentIds);
        EXPECT_EQ(c.expectedPoint, held.point()) << c.name;
        EXPECT_EQ(c.expectedSegment, held.segment()) << c.name;
        EXPECT_EQ(c.expectedPickedUp, held.pickedUp()) << c.name;
    }
}

// A pick-up Java asks for with nothing chosen still places its spring; a rebuild does
// not take it away.
TEST(HeldElement, APickUpWithNothingChosenOutlastsARebuild)
{
    // Having no choice is different from having lost one: the lookup that returns a removed
    // element to choosing must not run here, or the requested spring would be cancelled.
    HeldElement held;
    held.confirm();
    held.renumber(Ids{}, Ids{});
    EXPECT_TRUE(held.springDue());
    held.hold();
    held.renumber(Ids{{0, 7}}, Ids{});
    EXPECT_TRUE(held.holding());
    EXPECT_FALSE(held.point());
    EXPECT_FALSE(held.segment());
}
