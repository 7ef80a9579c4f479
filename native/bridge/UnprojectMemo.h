#pragma once
#include <GL/gl.h>

#include <cstdint>

// The view a Java window pixel is converted through: the matrices and the
// viewport as OpenGL reports them, and the window height that flips Java's y.
struct UnprojectView {
    GLdouble modelview[16];
    GLdouble projection[16];
    GLint viewport[4];
    int windowHeight;

    // Read from the current OpenGL context.
    explicit UnprojectView(int windowHeight);
    UnprojectView() = default;
};

// One remembered conversion: the Java pixel and the world point it gave.
struct MemoPoint {
    double javaX = 0;
    double javaY = 0;
    double worldX = 0;
    double worldY = 0;
    uint64_t generation = 0; // of the view it was converted through; 0: none
};

// Java pixel to world, through gluUnProject at the near plane, remembering the
// results. gluUnProject is a pure function of its arguments (the point, both
// matrices and the viewport), so a point whose Java coordinates are bit for bit
// those of its last conversion, under a view bit for bit the same, gets that
// conversion's world point again without the call: the same numbers with any
// GLU. Any change of the view, however small, forgets every remembered point.
class UnprojectMemo {
public:
    // The view the next conversions go through.
    void useView(const UnprojectView& view);

    // x and y from Java pixels to world in place, through the view last used.
    // memo is the point's own record, kept by the caller from read to read.
    // True when gluUnProject was called, false when the record served.
    bool convert(MemoPoint& memo, double& x, double& y);

    // The same without a record, always through gluUnProject.
    void convert(double& x, double& y) const;

private:
    UnprojectView view_{};
    uint64_t generation_ = 0;
};
