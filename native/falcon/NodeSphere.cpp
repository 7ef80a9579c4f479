#include "NodeSphere.h"

#include <cmath>

namespace {

constexpr double radius = 0.001; // device units
constexpr int slices = 10;
constexpr int stacks = 10;
constexpr double pi = 3.14159265358979323846;

} // namespace

// GLU's order and arithmetic: the angles rounded to single precision, their
// sines and cosines (and the rings' radii and heights) taken in double and
// rounded, the products that make normals and positions in single precision;
// the poles closed by triangle fans.
NodeSphere::NodeSphere()
{
    GLfloat sinSlice[slices + 1], cosSlice[slices + 1];
    for (int i = 0; i < slices; ++i) {
        const GLfloat angle = static_cast<GLfloat>(2 * pi * i / slices);
        sinSlice[i] = static_cast<GLfloat>(std::sin(static_cast<double>(angle)));
        cosSlice[i] = static_cast<GLfloat>(std::cos(static_cast<double>(angle)));
    }
    sinSlice[slices] = sinSlice[0];
    cosSlice[slices] = cosSlice[0];

    // Per stack: the normal's sine and cosine, and the ring's radius and height.
    GLfloat sinStack[stacks + 1], cosStack[stacks + 1], ringRadius[stacks + 1], ringZ[stacks + 1];
    for (int j = 0; j <= stacks; ++j) {
        const GLfloat angle = static_cast<GLfloat>(pi * j / stacks);
        sinStack[j] = static_cast<GLfloat>(std::sin(static_cast<double>(angle)));
        cosStack[j] = static_cast<GLfloat>(std::cos(static_cast<double>(angle)));
        ringRadius[j] = static_cast<GLfloat>(radius * std::sin(static_cast<double>(angle)));
        ringZ[j] = static_cast<GLfloat>(radius * std::cos(static_cast<double>(angle)));
    }
    ringRadius[0] = 0;
    ringRadius[stacks] = 0;

    auto ringVertex = [&](int i, int j) {
        return Vertex{{sinSlice[i] * sinStack[j], cosSlice[i] * sinStack[j], cosStack[j]},
                      {ringRadius[j] * sinSlice[i], ringRadius[j] * cosSlice[i], ringZ[j]}};
    };
    // A pole's apex has the normal of one ring vertex, and lies on the axis.
    auto apex = [&](int i, int j, double z) {
        Vertex v = ringVertex(i, j);
        v.position = {0, 0, static_cast<GLfloat>(z)};
        return v;
    };

    // The pole at +z.
    begin(GL_TRIANGLE_FAN);
    vertices_.push_back(apex(0, 0, radius));
    for (int i = slices; i >= 0; --i)
        vertices_.push_back(ringVertex(i, 1));
    end();

    // The pole at -z.
    begin(GL_TRIANGLE_FAN);
    vertices_.push_back(apex(slices, stacks, -radius));
    for (int i = 0; i <= slices; ++i)
        vertices_.push_back(ringVertex(i, stacks - 1));
    end();

    for (int j = 1; j < stacks - 1; ++j) {
        begin(GL_QUAD_STRIP);
        for (int i = 0; i <= slices; ++i) {
            vertices_.push_back(ringVertex(i, j + 1));
            vertices_.push_back(ringVertex(i, j));
        }
        end();
    }
}

void NodeSphere::begin(GLenum mode)
{
    mode_ = mode;
    first_ = static_cast<GLushort>(vertices_.size());
}

// The primitive as the triangles Mesa splits it into, vertex order included,
// so that each is rasterised as before: a fan's (apex, i + 1, i + 2); a quad
// strip's quad from i as (i + 2, i, i + 3) and (i, i + 1, i + 3).
void NodeSphere::end()
{
    const int count = static_cast<int>(vertices_.size()) - first_;
    auto vertex = [&](int k) { return static_cast<GLushort>(first_ + k); };
    if (mode_ == GL_TRIANGLE_FAN) {
        for (int i = 0; i + 2 < count; ++i)
            triangles_.insert(triangles_.end(), {vertex(0), vertex(i + 1), vertex(i + 2)});
    } else {
        for (int i = 0; i + 3 < count; i += 2)
            triangles_.insert(triangles_.end(),
                              {vertex(i + 2), vertex(i), vertex(i + 3), vertex(i), vertex(i + 1), vertex(i + 3)});
    }
}

void NodeSphere::draw() const
{
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), vertices_.front().position.data());
    glNormalPointer(GL_FLOAT, sizeof(Vertex), vertices_.front().normal.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(triangles_.size()), GL_UNSIGNED_SHORT, triangles_.data());
    glPopClientAttrib();
    // Arrays leave the current normal as it was; gluSphere leaves its last one.
    glNormal3fv(vertices_.back().normal.data());
}
