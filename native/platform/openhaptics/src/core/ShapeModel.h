// What the simulator keeps of a shape rendered in a frame: its geometry and the haptic
// state (touch model, snap distance, materials, touchable face) current when it ended.
#pragma once

#include <cfloat>
#include <vector>

#include "Geometry.h"

namespace omnisim {

enum class TouchModel { Contact, Constraint };
enum class Face { Front, Back, FrontAndBack };

// All values 0..1, relative to what the device can render.
struct Material {
    float stiffness = 0.5f;
    float damping = 0.1f;
    float staticFriction = 0.0f;
    float dynamicFriction = 0.0f;
    float popthrough = 0.0f;  // 0 disables popping through
};

struct ShapeProperties {
    TouchModel touchModel = TouchModel::Contact;
    double snapDistance = FLT_MAX;  // mm in the workspace; FLT_MAX never lets go
    Face touchableFace = Face::Front;
    Material front, back;
};

struct CapturedShape {
    unsigned id = 0;
    ShapeProperties properties;
    Geometry world;      // as captured, in world coordinates
    Geometry workspace;  // the same, in device workspace millimetres, for the proxy
    Bounds workspaceBounds;
    int feedbackBufferFloats = 0;  // size of the feedback buffer the shape was captured in
    int feedbackValues = 0;        // values GL wrote into it
    bool feedbackOverflow = false; // the buffer was too small: the geometry was lost
};

}  // namespace omnisim
