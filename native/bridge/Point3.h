#pragma once

// A plain point; the argument and result of the window/world conversions.
struct Point3 {
    double x = 0;
    double y = 0;
    double z = 0;
};
