#pragma once
#include "DisplayList.h"

// The small solid sphere that nodes and the proxy are drawn with, at the
// current origin: a GLU sphere compiled once into a display list, instead of a
// new quadric and every vertex computed and sent again for each sphere.
class NodeSphere {
public:
    void draw();

private:
    DisplayList list_;
};
