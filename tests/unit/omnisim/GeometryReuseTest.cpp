// Geometry refilled in place, as the simulator does frame after frame: what a larger shape
// left in the storage must never show in the next one.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "core/FeedbackParser.h"

using namespace omnisim;

namespace {

// Passes points through unchanged and never fails, so the expected geometry can be read straight
// from the floats.
bool same(const Vec3& w, Vec3& out) {
    out = w;
    return true;
}

// The sizes are asserted before the loops so that no index runs past the shorter list. A failed
// assert leaves only this helper; the calling test carries on.
void expectSameGeometry(const Geometry& a, const Geometry& b) {
    ASSERT_EQ(a.points.size(), b.points.size());
    for (size_t i = 0; i < a.points.size(); ++i) EXPECT_EQ(a.points[i], b.points[i]);
    ASSERT_EQ(a.segments.size(), b.segments.size());
    for (size_t i = 0; i < a.segments.size(); ++i) {
        EXPECT_EQ(a.segments[i].a, b.segments[i].a);
        EXPECT_EQ(a.segments[i].b, b.segments[i].b);
    }
    ASSERT_EQ(a.polygons.size(), b.polygons.size());
    for (size_t i = 0; i < a.polygons.size(); ++i) {
        EXPECT_EQ(a.polygons[i].vertices, b.polygons[i].vertices) << "polygon " << i;
        EXPECT_EQ(a.polygons[i].normal, b.polygons[i].normal) << "polygon " << i;
    }
}

// This shape has more of everything than the small one: two points, two segments and polygons of
// five and four vertices, against no point, one segment and one triangle. Whatever is left over
// therefore changes a count.
const std::vector<float> large = {
    GL_POINT_TOKEN, 1, 2, 3,
    GL_POINT_TOKEN, 4, 5, 6,
    GL_LINE_RESET_TOKEN, 0, 0, 0, 2, 0, 0,
    GL_LINE_TOKEN, 2, 0, 0, 2, 2, 0,
    GL_POLYGON_TOKEN, 5, 0, 0, 0, 2, 0, 0, 3, 1, 0, 2, 2, 0, 0, 2, 0,
    GL_POLYGON_TOKEN, 4, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1,
};

// The triangle runs clockwise seen from +z, so its normal is -z, while the first large polygon has
// +z. A normal left in the slot would show as well.
const std::vector<float> small = {
    GL_LINE_TOKEN, 5, 5, 5, 6, 6, 6,
    GL_POLYGON_TOKEN, 3, 0, 0, 0, 0, 1, 0, 1, 0, 0,
};

TEST(GeometryReuse, ParsingIntoALargerShapesStorageGivesOnlyTheNewShape) {
    Geometry reused = parseFeedback3D(large.data(), static_cast<int>(large.size()), same).geometry;
    ASSERT_EQ(reused.polygons.size(), 2u);
    // This overload fills the given geometry and returns the truncated flag, so false means that
    // the whole buffer was read.
    EXPECT_FALSE(parseFeedback3D(small.data(), static_cast<int>(small.size()), same, true, reused));
    expectSameGeometry(reused, parseFeedback3D(small.data(), static_cast<int>(small.size()), same).geometry);
}

TEST(GeometryReuse, ADroppedPolygonLeavesNothingInItsSlot) {
    Geometry reused = parseFeedback3D(large.data(), static_cast<int>(large.size()), same).geometry;
    // Two vertices: not a polygon, though it was read into the first polygon's slot.
    std::vector<float> degenerate = {GL_POLYGON_TOKEN, 2, 9, 9, 9, 8, 8, 8};
    parseFeedback3D(degenerate.data(), static_cast<int>(degenerate.size()), same, true, reused);
    // Empty covers the points, segments and second polygon of the large shape too, not just the
    // slot that was written.
    EXPECT_TRUE(reused.empty());
}

TEST(GeometryReuse, ATruncatedBufferKeepsWhatWasReadBeforeTheCut) {
    Geometry reused = parseFeedback3D(large.data(), static_cast<int>(large.size()), same).geometry;
    // Two floats fewer leave the triangle's third vertex with only its x. The segment before it is
    // complete, and the half-read polygon must not remain.
    std::vector<float> cut(small.begin(), small.end() - 2);
    EXPECT_TRUE(parseFeedback3D(cut.data(), static_cast<int>(cut.size()), same, true, reused));
    FeedbackParse fresh = parseFeedback3D(cut.data(), static_cast<int>(cut.size()), same);
    EXPECT_TRUE(fresh.truncated);
    expectSameGeometry(reused, fresh.geometry);
}

TEST(GeometryReuse, TransformingIntoALargerShapesStorageGivesOnlyTheNewShape) {
    Geometry big = parseFeedback3D(large.data(), static_cast<int>(large.size()), same).geometry;
    Geometry little = parseFeedback3D(small.data(), static_cast<int>(small.size()), same, false).geometry;
    // A negative x scale mirrors the shape and so reverses its winding. The transform in place
    // must treat the normals just as the one into new storage does.
    Matrix4 mirror = Matrix4::scale(Vec3(-2, 1, 1));
    Geometry reused = transformGeometry(big, mirror);
    transformGeometry(little, mirror, reused);
    expectSameGeometry(reused, transformGeometry(little, mirror));
}

}  // namespace
