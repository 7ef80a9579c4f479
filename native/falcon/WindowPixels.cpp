/*
 * Scales both axes by the longer side, keeping proportions: in an 800 by 600 window, (0, 0)
 * becomes (400, 200).
 */
#include "WindowPixels.h"

void toWindowPixels(Point3& position, int windowWidth, int windowHeight)
{
    const int longer = windowHeight > windowWidth ? windowHeight : windowWidth;
    position.x = 10.0 * longer * (position.x + 0.05);
    position.y = windowHeight - 10.0 * longer * (position.y + 0.05);
}
