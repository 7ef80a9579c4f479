#pragma once
#include <GL/gl.h>

#include <vector>

#include "FrameDiagram.h"

// The diagram's picture without the proxy, kept from the frame that drew it:
// the colour and depth of the viewport right after the diagram was drawn alone
// into a cleared back buffer. While later frames read the same diagram and
// draw in the same view (viewport and matrices), they put this picture over
// their proxy instead of drawing the diagram again; the result is the frame
// the full drawing would have made, pixel for pixel. Only OpenGL 1.1 calls,
// no GL objects: nothing to delete when the context goes.
class DiagramPicture {
public:
    // One frame into the cleared back buffer, the picture drawProxy() and then
    // drawDiagram() would draw there: from the kept picture when it holds this
    // diagram, else from a fresh drawing of the diagram alone, which it keeps.
    template <class DrawProxy, class DrawDiagram>
    void drawFrame(const FrameDiagram& diagram, DrawProxy drawProxy, DrawDiagram drawDiagram)
    {
        if (!usable()) {
            drawProxy();
            drawDiagram();
            return;
        }
        if (!holds(diagram)) {
            drawDiagram();
            keep(diagram);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        drawProxy();
        drawOver();
    }

    // Whether the window has the stencil bit that drawOver needs; checked
    // once, in the first frame's context.
    bool usable();
    // Whether the kept picture is of this diagram in the current view.
    bool holds(const FrameDiagram& diagram) const;
    // Keeps the back buffer's viewport, where the diagram has just been drawn
    // alone, as the picture of this diagram in the current view.
    void keep(const FrameDiagram& diagram);
    // Puts the kept picture over what this frame drew since its clear, as
    // drawing the diagram there now would under the current depth function
    // (with the depth test on): where the diagram's depth passes it against
    // the frame's, the diagram's colour and depth; elsewhere the frame's.
    // Uses the first bit of the window's stencil buffer.
    void drawOver() const;

private:
    struct View {
        GLint viewport[4] = {0, 0, 0, 0};
        GLdouble projection[16] = {};
        GLdouble modelview[16] = {};
        bool operator==(const View& other) const;
    };
    static View currentView();

    enum class Stencil { unchecked, present, absent } stencil_ = Stencil::unchecked;
    bool kept_ = false;
    View view_;
    FrameDiagram diagram_;
    std::vector<GLubyte> colour_;
    std::vector<GLuint> depth_;
};

// Whether two records draw the same picture: the same node positions, edge
// stipples and drawn segments, in the same order. A NaN never equals itself,
// so a record holding one is always drawn afresh.
bool drawsTheSame(const FrameDiagram& a, const FrameDiagram& b);
