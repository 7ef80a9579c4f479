#include "NodeSphere.h"

#include <GL/glu.h>

namespace {

constexpr double radius = 0.001; // device units

void compileSphere()
{
    GLUquadric* quadric = gluNewQuadric();
    gluSphere(quadric, radius, 10, 10);
    gluDeleteQuadric(quadric);
}

} // namespace

void NodeSphere::draw()
{
    list_.call(compileSphere);
}
