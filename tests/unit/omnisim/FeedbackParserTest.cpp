// Reading GL_3D feedback buffers back into geometry, and the buffer size per vertex hint.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "core/FeedbackParser.h"

using namespace omnisim;

namespace {

// Window to "world": halve everything, so that the mapping is visible.
bool halve(const Vec3& w, Vec3& out) {
    // The window point (2, 4, 6) becomes (1, 2, 3), so a vertex that skipped the mapping would
    // show.
    out = w * 0.5;
    return true;
}

TEST(FeedbackParser, BufferHoldsFourFloatsPerHintedVertex) {
    // Four floats for each vertex: 65536 * 4 = 262144.
    EXPECT_EQ(feedbackBufferFloats(65536), 262144);
    EXPECT_EQ(feedbackBufferFloats(3), 12) << "a node: one point is 4 floats";
    EXPECT_EQ(feedbackBufferFloats(2), 8) << "one segment is 7 floats";
    EXPECT_EQ(feedbackBufferFloats(0), 0);
}

TEST(FeedbackParser, ReadsEveryPrimitiveKind) {
    // Each record is a token stored as a float, then its data: three floats per vertex, one value
    // for a pass-through, and a vertex count ahead of a polygon's vertices.
    std::vector<float> b = {
        GL_POINT_TOKEN, 2, 4, 6,
        GL_PASS_THROUGH_TOKEN, 99,
        GL_LINE_RESET_TOKEN, 0, 0, 0, 2, 0, 0,
        GL_LINE_TOKEN, 2, 0, 0, 2, 2, 0,
        GL_BITMAP_TOKEN, 1, 1, 1,
        GL_POLYGON_TOKEN, 3, 0, 0, 0, 2, 0, 0, 0, 2, 0,
    };
    FeedbackParse p = parseFeedback3D(b.data(), static_cast<int>(b.size()), halve);
    EXPECT_FALSE(p.truncated);
    ASSERT_EQ(p.geometry.points.size(), 1u);
    EXPECT_EQ(p.geometry.points[0], Vec3(1, 2, 3));
    // A line reset and a plain line each give one segment. The pass-through and the bitmap add no
    // geometry but must be skipped by their exact length, or the records after them would be
    // misread.
    ASSERT_EQ(p.geometry.segments.size(), 2u);
    EXPECT_EQ(p.geometry.segments[0].b, Vec3(1, 0, 0));
    EXPECT_EQ(p.geometry.segments[1].b, Vec3(1, 1, 0));
    ASSERT_EQ(p.geometry.polygons.size(), 1u);
    EXPECT_EQ(p.geometry.polygons[0].vertices.size(), 3u);
    EXPECT_EQ(p.geometry.polygons[0].normal, Vec3(0, 0, 1)) << "counter-clockwise: front towards +z";
}

TEST(FeedbackParser, ClockwiseFrontFacesFlipTheNormal) {
    std::vector<float> b = {GL_POLYGON_TOKEN, 3, 0, 0, 0, 2, 0, 0, 0, 2, 0};
    // The last argument says whether counter-clockwise faces are the front. With false, the
    // triangle that gave +z above gives -z.
    FeedbackParse p = parseFeedback3D(b.data(), static_cast<int>(b.size()), halve, false);
    ASSERT_EQ(p.geometry.polygons.size(), 1u);
    EXPECT_EQ(p.geometry.polygons[0].normal, Vec3(0, 0, -1));
}

TEST(FeedbackParser, TruncatedOrUnknownDataStopsTheParse) {
    // The line needs six coordinates after its token and has four, so it is dropped while the
    // complete point before it stays.
    std::vector<float> cut = {GL_POINT_TOKEN, 1, 1, 1, GL_LINE_TOKEN, 0, 0, 0, 1};
    FeedbackParse p = parseFeedback3D(cut.data(), static_cast<int>(cut.size()), halve);
    EXPECT_TRUE(p.truncated);
    EXPECT_EQ(p.geometry.points.size(), 1u);
    EXPECT_TRUE(p.geometry.segments.empty());

    std::vector<float> junk = {12345, 1, 2, 3};
    EXPECT_TRUE(parseFeedback3D(junk.data(), 4, halve).truncated);
    // A negative vertex count has to end the parse before it is used as a length.
    std::vector<float> negative = {GL_POLYGON_TOKEN, -2};
    EXPECT_TRUE(parseFeedback3D(negative.data(), 2, halve).truncated);
}

TEST(FeedbackParser, FailedUnprojectionDropsThePrimitive) {
    std::vector<float> b = {GL_POINT_TOKEN, 1, 1, 1, GL_POINT_TOKEN, 2, 2, 2};
    // It writes the output even when it fails, so the parser must go by the return value. The
    // first point is dropped and the parse goes on to the second.
    auto failOnOnes = [](const Vec3& w, Vec3& out) {
        out = w;
        return w.x != 1;
    };
    FeedbackParse p = parseFeedback3D(b.data(), static_cast<int>(b.size()), failOnOnes);
    ASSERT_EQ(p.geometry.points.size(), 1u);
    EXPECT_EQ(p.geometry.points[0], Vec3(2, 2, 2));
}

}  // namespace
