/*
 * Compares diagram records, copies the viewport's colour and depth out of the frame buffer, and
 * later merges them into another frame through a stencil mask. note() stores the record and view
 * that drawnLastFrame() compares with and drops the old picture; keep() reads the pixels of that
 * stored view, and drawOver() writes them back. So keep() needs a note() before it and drawOver()
 * a keep(), as both take their rectangle from view_. PackedPixels and ViewportRaster bound the
 * OpenGL state changes to a scope.
 */
#include "DiagramPicture.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

// The four-iterator std::equal also compares lengths, so 3 nodes against 4 gives false without
// reading past the shorter list. The ids are left out: a node with a new id at the same place
// still compares equal.
bool sameNodes(const std::vector<FrameDiagram::Node>& a, const std::vector<FrameDiagram::Node>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const FrameDiagram::Node& m, const FrameDiagram::Node& n) { return m.x == n.x && m.y == n.y; });
}

// The pair ranges count too: five pairs split 2 and 3 between two edges differ from the same five
// split 3 and 2, because a segment would then belong to another edge's stipple.
bool sameEdges(const std::vector<FrameDiagram::Edge>& a, const std::vector<FrameDiagram::Edge>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const FrameDiagram::Edge& e, const FrameDiagram::Edge& f) {
        return e.stipplePattern == f.stipplePattern && e.firstPair == f.firstPair && e.pairCount == f.pairCount;
    });
}

bool samePairs(const std::vector<FrameDiagram::Pair>& a, const std::vector<FrameDiagram::Pair>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const FrameDiagram::Pair& p, const FrameDiagram::Pair& q) {
        return p.startX == q.startX && p.startY == q.startY && p.endX == q.endX && p.endY == q.endY;
    });
}

// Tightly packed rows for glReadPixels and glDrawPixels, the caller's
// packing back when the scope ends.
class PackedPixels {
public:
    PackedPixels()
    {
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        // The buffers have no row padding. Under an alignment of 8, a row of 3 RGBA pixels (12
        // bytes) would take 16, and a read of several rows would run past the vector's end.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~PackedPixels() { glPopClientAttrib(); }
    PackedPixels(const PackedPixels&) = delete;
    PackedPixels& operator=(const PackedPixels&) = delete;
};

// The raster position at the viewport's lower left corner, for glDrawPixels,
// and every state it and the pixel rectangles change, saved in one attribute
// push: Mesa 22.3 does not restore an outer push's enables once an inner push
// of other groups has been popped.
class ViewportRaster {
public:
    ViewportRaster()
    {
        glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT |
                     GL_TRANSFORM_BIT | GL_CURRENT_BIT);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        // With both matrices the identity, (-1, -1) is the viewport's corner and lies just on the
        // clip volume's edge. A position outside that volume would be invalid, and glDrawPixels
        // would then draw nothing.
        glRasterPos2i(-1, -1);
    }
    ~ViewportRaster()
    {
        // A pop acts on the stack of the current matrix mode, so each is selected first. The
        // attribute pop comes last, as it brings back the caller's matrix mode.
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
    }
    ViewportRaster(const ViewportRaster&) = delete;
    ViewportRaster& operator=(const ViewportRaster&) = delete;
};

} // namespace

bool drawsTheSame(const FrameDiagram& a, const FrameDiagram& b)
{
    return sameNodes(a.nodes, b.nodes) && sameEdges(a.edges, b.edges) && samePairs(a.pairs, b.pairs);
}

bool DiagramPicture::View::operator==(const View& other) const
{
    // Exact comparison without a tolerance: the smallest change in a matrix makes a new view, and
    // the diagram is drawn in full.
    return std::equal(std::begin(viewport), std::end(viewport), std::begin(other.viewport)) &&
           std::equal(std::begin(projection), std::end(projection), std::begin(other.projection)) &&
           std::equal(std::begin(modelview), std::end(modelview), std::begin(other.modelview));
}

DiagramPicture::View DiagramPicture::currentView()
{
    View view;
    glGetIntegerv(GL_VIEWPORT, view.viewport);
    glGetDoublev(GL_PROJECTION_MATRIX, view.projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, view.modelview);
    return view;
}

bool DiagramPicture::usable()
{
    if (stencil_ == Stencil::unchecked) {
        // Starts at 0, so a query that writes nothing counts as no stencil.
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        stencil_ = bits > 0 ? Stencil::present : Stencil::absent;
    }
    return stencil_ == Stencil::present;
}

bool DiagramPicture::drawnLastFrame(const FrameDiagram& diagram) const
{
    // noted_ comes first, since before the first note() the view and record hold only defaults;
    // the walk through the lists comes last.
    return noted_ && currentView() == view_ && drawsTheSame(diagram, diagram_);
}

void DiagramPicture::note(const FrameDiagram& diagram)
{
    view_ = currentView();
    // A copy, because the next read replaces the contents of the caller's record.
    diagram_ = diagram;
    noted_ = true;
    kept_ = false;
}

void DiagramPicture::keep()
{
    const GLint* viewport = view_.viewport;
    // Negative sides count as 0, and the width is widened first so that the product is not
    // computed in int. A viewport of 800 by 600 gives 480000 pixels: 1920000 colour bytes and
    // 480000 depth values.
    const std::size_t pixels = static_cast<std::size_t>(std::max(viewport[2], 0)) * std::max(viewport[3], 0);
    colour_.resize(4 * pixels);
    depth_.resize(pixels);
    PackedPixels packed;
    glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, colour_.data());
    glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 depth_.data());
    kept_ = true;
    keptAt_ = std::chrono::steady_clock::now();
}

bool DiagramPicture::keptTooLong() const
{
    // drawFrame() tests kept_ first, so keptAt_ has been set by keep() whenever this runs.
    return std::chrono::steady_clock::now() - keptAt_ > std::chrono::seconds(1);
}

void DiagramPicture::drawOver() const
{
    GLint depthFunc = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    const GLsizei width = view_.viewport[2];
    const GLsizei height = view_.viewport[3];
    PackedPixels packed;
    ViewportRaster raster;
    // Pixel rectangles pass the fragment operations: only the depth and
    // stencil tests below may act on them.
    for (GLenum capability : {GL_LIGHTING, GL_TEXTURE_1D, GL_TEXTURE_2D, GL_FOG, GL_ALPHA_TEST, GL_BLEND, GL_DITHER,
                              GL_COLOR_LOGIC_OP, GL_SCISSOR_TEST})
        glDisable(capability);

    // The mask limits both the clear and the later writes to the lowest stencil bit. The clear
    // also obeys the scissor test, which therefore has to be off by now.
    glStencilMask(1);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);

    // The diagram's depth where it wins the depth test, marking those pixels...
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(static_cast<GLenum>(depthFunc));
    glDepthMask(GL_TRUE);
    // Depth pixels also produce fragments with the raster position's colour, which must not reach
    // the frame.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 1);
    // Under GL_LESS, a kept depth of 0.4 over a proxy at 0.6 passes and sets the bit to 1; a kept
    // background of 1.0 over 0.6 fails, and the bit stays 0.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glDrawPixels(width, height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depth_.data());

    // ...then its colour on the marked pixels only.
    glDisable(GL_DEPTH_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // These fragments carry the raster position's depth, not the diagram's. With the depth test
    // off they are neither rejected by the depth just written nor able to overwrite it.
    glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, colour_.data());
}
