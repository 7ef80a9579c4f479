// The remembered unprojection: whatever is taken from a record must be bit for
// bit what gluUnProject gives for the same pixel and view.
#include "UnprojectMemo.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

// A perspective camera like the library's: 800 x 600, near plane at distance 2.
UnprojectView cameraView(int windowHeight = 600)
{
    // The empty braces zero the whole view first, so the viewport origin stays at (0, 0) and the
    // code below sets only its size.
    UnprojectView v{};
    const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.75, 0.5, -3, 1};
    // Matrices are column by column, as GL stores them. Entries 10 and 14 hold the depth range:
    // near is -6 / (-2 - 1) = 2 and far is -6 / (-2 + 1) = 6.
    const double p[16] = {1.4, 0, 0, 0, 0, 1.9, 0, 0, 0, 0, -2, -1, 0, 0, -6, 0};
    std::memcpy(v.modelview, m, sizeof m);
    std::memcpy(v.projection, p, sizeof p);
    v.viewport[2] = 800;
    v.viewport[3] = 600;
    // The viewport stays 600 high whatever windowHeight is, so a different window height changes
    // only the y flip: pixel y 200 becomes 400 for 600 and 500 for 700.
    v.windowHeight = windowHeight;
    return v;
}

// What the conversion must give: gluUnProject called directly.
void direct(const UnprojectView& v, double x, double y, double& worldX, double& worldY)
{
    GLdouble z = 0;
    // gluUnProject writes nothing when it fails, so the zeros set here are the expected result for
    // a view that can't be inverted.
    worldX = 0;
    worldY = 0;
    gluUnProject(x, v.windowHeight - y, 0.0, v.modelview, v.projection, v.viewport, &worldX, &worldY, &z);
}

bool sameBits(double a, double b)
{
    // An == would call 0.0 and -0.0 equal and a NaN different from itself; comparing the bytes
    // does neither.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The rows run in order through one memo and one record, so whether a row is fresh depends on the
// row before it.
struct Step {
    const char* what;
    double x, y;
    int viewChange; // 0 the same view, 1 another modelview entry, 2 another window height
    bool fresh;     // gluUnProject expected to run
};

const double nan = std::numeric_limits<double>::quiet_NaN();

const Step steps[] = {
    {"first conversion", 100, 200, 0, true},
    {"the same pixel again", 100, 200, 0, false},
    {"x one ulp further", std::nextafter(100.0, 200.0), 200, 0, true},
    {"and again", std::nextafter(100.0, 200.0), 200, 0, false},
    {"zero", 0.0, 0.0, 0, true},
    {"negative zero is another pixel", -0.0, 0.0, 0, true},
    {"NaN", nan, 5, 0, true},
    {"the same NaN", nan, 5, 0, false},
    {"a modelview entry changed", nan, 5, 1, true},
    {"under that view again", nan, 5, 1, false},
    {"a taller window", nan, 5, 2, true},
    {"far outside the window", -1e300, 1e300, 2, true},
};

} // namespace

TEST(UnprojectMemo, RecordsServeOnlyTheSamePixelUnderTheSameView)
{
    UnprojectMemo memo;
    MemoPoint record;
    for (const Step& s : steps) {
        UnprojectView view = cameraView(s.viewChange == 2 ? 700 : 600);
        // Entry 12 is the x translation. It moves by only 1e-7, so a comparison of views with a
        // coarser tolerance would serve a stale result here.
        if (s.viewChange == 1)
            view.modelview[12] = -0.7500001;
        // The view is handed over before every conversion, even when it has not changed; an equal
        // view must leave the record valid, or the repeat rows would fail.
        memo.useView(view);
        double x = s.x, y = s.y;
        // convert reads the pixel from x and y and overwrites them with the world position, so
        // both are loaded anew for each conversion.
        EXPECT_EQ(s.fresh, memo.convert(record, x, y)) << s.what;
        double wantX = 0, wantY = 0;
        direct(view, s.x, s.y, wantX, wantY);
        EXPECT_TRUE(sameBits(wantX, x)) << s.what << ": x " << x << " instead of " << wantX;
        EXPECT_TRUE(sameBits(wantY, y)) << s.what << ": y " << y << " instead of " << wantY;
    }
}

TEST(UnprojectMemo, AViewChangeForgetsEveryRecordEvenWhenTheViewComesBack)
{
    UnprojectMemo memo;
    MemoPoint a, b;
    double x = 10, y = 20;
    memo.useView(cameraView());
    memo.convert(a, x, y);
    x = 30, y = 40;
    memo.convert(b, x, y);

    // No conversion happens under the 601 view. Passing through it must be enough to invalidate
    // both records, although the view that follows equals the one they were filled under.
    memo.useView(cameraView(601));
    memo.useView(cameraView());
    x = 10, y = 20;
    EXPECT_TRUE(memo.convert(a, x, y));
    x = 30, y = 40;
    EXPECT_TRUE(memo.convert(b, x, y));
    x = 30, y = 40;
    // The conversion just above refilled b under the current view, so this one is served from the
    // record.
    EXPECT_FALSE(memo.convert(b, x, y));
}

TEST(UnprojectMemo, AnUnusedRecordNeverServes)
{
    // A new record holds pixel (0, 0) and world (0, 0); neither may be taken for a conversion.
    UnprojectMemo memo;
    MemoPoint record;
    double x = 0, y = 0;
    EXPECT_TRUE(memo.convert(record, x, y)) << "before any view";
    memo.useView(cameraView());
    // The first record has already been through a conversion, so the check under a view needs one
    // that has never been used.
    MemoPoint fresh;
    x = 0, y = 0;
    EXPECT_TRUE(memo.convert(fresh, x, y)) << "under a view";
    double wantX = 0, wantY = 0;
    direct(cameraView(), 0, 0, wantX, wantY);
    EXPECT_TRUE(sameBits(wantX, x) && sameBits(wantY, y));
}

TEST(UnprojectMemo, ASingularViewGivesTheOriginEveryTime)
{
    UnprojectMemo memo;
    UnprojectView singular = cameraView();
    // With a zero projection the matrix product has no inverse, so gluUnProject fails.
    std::memset(singular.projection, 0, sizeof singular.projection);
    memo.useView(singular);
    MemoPoint record;
    // The second pass repeats the same pixel and view, so a failed conversion must give the origin
    // again. Starting from 100 shows up a result left unwritten.
    for (int i = 0; i < 2; ++i) {
        double x = 100, y = 100;
        memo.convert(record, x, y);
        EXPECT_EQ(0.0, x);
        EXPECT_EQ(0.0, y);
    }
}

// No OpenGL context is current here, so glGet* write nothing: the view must read
// as zeros (a singular view, which converts every pixel to world (0, 0)), not as
// what the memory held before.
TEST(UnprojectView, WithoutAContextIsZeroNotLeftovers)
{
    alignas(UnprojectView) unsigned char storage[sizeof(UnprojectView)];
    std::memset(storage, 0xFF, sizeof storage);
    const UnprojectView* view = new (storage) UnprojectView(480);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(0.0, view->modelview[i]) << "modelview " << i;
        EXPECT_EQ(0.0, view->projection[i]) << "projection " << i;
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0, view->viewport[i]) << "viewport " << i;
    UnprojectMemo memo;
    memo.useView(*view);
    double x = 160, y = 160;
    memo.convert(x, y);
    EXPECT_EQ(0.0, x);
    EXPECT_EQ(0.0, y);
}
