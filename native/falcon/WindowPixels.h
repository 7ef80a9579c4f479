#pragma once
#include "Point3.h"

// Device space to window pixels, in place (origin top left, y down); z is kept.
// The inverse of the bridge's conversion: the window's longer side spans 0.1
// device units centred on 0.
void toWindowPixels(Point3& position, int windowWidth, int windowHeight);
