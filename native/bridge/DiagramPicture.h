#pragma once
#include <GL/gl.h>

#include <chrono>
#include <vector>

#include "FrameDiagram.h"

// The diagram's picture without the proxy, kept from a frame that drew it:
// the colour and depth of the viewport right after the diagram was drawn alone
// into a cleared back buffer. While later frames read the same diagram and
// draw in the same view (viewport and matrices), they put this picture over
// their proxy instead of drawing the diagram again; the result is the frame
// the full drawing would have made, pixel for pixel. Only OpenGL 1.1 calls,
// no GL objects: nothing to delete when the context goes.
class DiagramPicture {
public:
    // One frame into the cleared back buffer, the picture drawProxy() and then
    // drawDiagram() would draw there. A diagram that changed since the last
    // frame is drawn in full, as it may well change again; one that stays is
    // drawn alone once more and kept, and while it stays the same, the kept
    // picture is put over the proxy.
    template <class DrawProxy, class DrawDiagram>
    void drawFrame(const FrameDiagram& diagram, DrawProxy drawProxy, DrawDiagram drawDiagram)
    {
        if (!usable()) {
            drawProxy();
            drawDiagram();
            return;
        }
        if (!drawnLastFrame(diagram)) {
            note(diagram);
            drawProxy();
            drawDiagram();
            return;
        }
        if (!kept_ || keptTooLong()) {
            drawDiagram();
            keep();
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        drawProxy();
        drawOver();
    }

private:
    // Whether the window has the stencil bit that drawOver needs; checked
    // once, in the first frame's context.
    bool usable();
    // Whether the last frame drew this diagram in the current view.
    bool drawnLastFrame(const FrameDiagram& diagram) const;
    // Notes this diagram in the current view as the last frame's, with no picture kept.
    void note(const FrameDiagram& diagram);
    // Keeps the back buffer's viewport, where the noted diagram has just been
    // drawn alone, as its picture.
    void keep();
    // Where a system's pixel ownership leaves the read of a covered part of the
    // window undefined, a picture kept then would show it for as long as the
    // diagram stayed the same: a picture is kept for a second at most.
    bool keptTooLong() const;
    // Puts the kept picture over what this frame drew since its clear, as
    // drawing the diagram there now would under the current depth function
    // (with the depth test on): where the diagram's depth passes it against
    // the frame's, the diagram's colour and depth; elsewhere the frame's.
    // Uses the first bit of the window's stencil buffer.
    void drawOver() const;

    struct View {
        GLint viewport[4] = {0, 0, 0, 0};
        GLdouble projection[16] = {};
        GLdouble modelview[16] = {};
        bool operator==(const View& other) const;
    };
    static View currentView();

    enum class Stencil { unchecked, present, absent } stencil_ = Stencil::unchecked;
    bool noted_ = false;  // view_ and diagram_ are the last frame's
    bool kept_ = false;   // colour_ and depth_ are their picture
    View view_;
    FrameDiagram diagram_;
    std::vector<GLubyte> colour_;
    std::vector<GLuint> depth_;
    std::chrono::steady_clock::time_point keptAt_;
};

// Whether two records draw the same picture: the same node positions, edge
// stipples and drawn segments, in the same order. A NaN never equals itself,
// so a record holding one is always drawn afresh.
bool drawsTheSame(const FrameDiagram& a, const FrameDiagram& b);
