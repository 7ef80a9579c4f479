#pragma once
#include <GL/glu.h>

// A small solid sphere at the current origin, as nodes and the proxy are drawn.
inline void drawGluSphere(double radius)
{
    GLUquadric* quadric = gluNewQuadric();
    gluSphere(quadric, radius, 10, 10);
    gluDeleteQuadric(quadric);
}
