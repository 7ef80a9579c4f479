// The HL context's attribute groups, which hlPushAttrib saves and hlPopAttrib restores by
// the bits given, and their defaults.
#pragma once

#include <vector>

#include "ForceModel.h"
#include "Matrix4.h"
#include "ShapeModel.h"

namespace omnisim {

// Values of the exported HL_*_BIT variables.
enum AttribBits : unsigned {
    HintBit = 0x01,
    MaterialBit = 0x02,
    TouchBit = 0x04,
    TransformBit = 0x08,
    EffectBit = 0x10,
    EventsBit = 0x20,
    AllAttribBits = 0x3F,
};

struct HintState {
    int feedbackBufferVertices = 65536;
    bool dynamicSurfaceChange = false;
    bool persistence = false;
};

struct TouchState {
    TouchModel touchModel = TouchModel::Contact;
    double snapDistance = 3.4028234663852886e38;  // FLT_MAX: a constraint never lets go
    Face touchableFace = Face::Front;
};

struct MaterialState {
    Material front, back;
};

enum class MatrixMode { Modelview, ViewTouch, TouchWorkspace };

// The Omni's usable workspace, mm, centred on the device's origin.
struct Workspace {
    double min[3] = {-80, -60, -35};
    double max[3] = {80, 60, 35};
};

struct TransformState {
    MatrixMode matrixMode = MatrixMode::Modelview;
    Matrix4 modelview, viewTouch, touchWorkspace;
    Workspace workspace;
    bool hapticCameraView = false;
    bool adaptiveViewport = false;
};

// The effect properties hlStartEffect and hlTriggerEffect pick up, at HL's defaults: a
// duration of 1000 ms, a force along +z.
inline EffectProperties defaultEffectProperties() {
    EffectProperties p;
    p.duration = 1000;
    p.direction = Vec3(0, 0, 1);
    return p;
}

struct EventState {
    double motionLinearTolerance = 1.0;      // mm, workspace
    double motionAngularTolerance = 0.02;    // radians
};

struct AttribState {
    HintState hint;
    MaterialState material;
    TouchState touch;
    TransformState transform;
    EffectProperties effect = defaultEffectProperties();
    EventState events;
};

class AttribStack {
public:
    static constexpr size_t maxDepth = 16;

    // False (nothing saved) when the stack is full.
    bool push(unsigned mask, const AttribState& current);
    // False (nothing restored) when the stack is empty.
    bool pop(AttribState& current);
    size_t depth() const { return saved.size(); }

private:
    struct Entry {
        unsigned mask;
        AttribState state;
    };
    std::vector<Entry> saved;
};

}  // namespace omnisim
