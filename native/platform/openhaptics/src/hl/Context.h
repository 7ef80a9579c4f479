// An HL rendering context: the client-side state that the HL calls of one thread work on
// (attributes, matrices, the frame and shape being specified, effect properties, event
// callbacks, shape and effect ids).
#pragma once

#include <GL/gl.h>
#include <HL/hl.h>

#include <map>
#include <memory>
#include <vector>

#include "../core/AttribState.h"
#include "../core/ForceModel.h"
#include "../core/IdAllocator.h"
#include "SimState.h"

namespace omnisim {

struct EventCallback {
    HLenum event;
    HLuint object;
    HLenum thread;
    HLeventProc fn;
    void* userdata;
};

// The feedback-buffer shape between hlBeginShape and hlEndShape.
struct ShapeCapture {
    bool active = false;
    bool discard = false;  // begun with an id that is not a live shape
    bool feedback = false; // GL was switched into feedback mode for it
    HLuint id = 0;
    std::vector<GLfloat> buffer;
    int floatsPerVertex = 4;  // as the readings had it at hlBeginShape
    Matrix4 projection;    // what the primitives were projected with
    int viewport[4] = {0, 0, 0, 0};
    bool frontFaceCcw = true;
    bool projectionReplaced = false;
    Matrix4 savedProjection;
    GLint savedMatrixMode = GL_MODELVIEW;
};

struct EffectCommand {
    enum Kind { Start, Update, Stop } kind;
    HLuint id;
    RunningEffect effect;
};

struct ClientEffect {
    bool active = false;
    EffectType type = EffectType::Constant;
    HLenum typeName = nullptr;
    EffectProperties properties;
};

struct HlContext {
    HHD device = HD_INVALID_HANDLE;
    AttribState attrib;
    AttribStack attribStack;
    std::vector<Matrix4> matrixStack[3];  // by MatrixMode
    bool proxyResolution = true;
    bool useGLModelview = true;

    bool inFrame = false;
    FrameView frameView;
    HapticSnapshot snapshot;  // as hlBeginFrame found it
    // The shapes being captured in this frame, and those the last frame handed to the servo
    // side; the two take turns (see FrameApi.cpp).
    std::shared_ptr<FrameShapes> frameShapes, handedOver;
    // The haptic camera's projection, worked out once per frame for the workspace it was
    // worked out for (hlWorkspace may change it mid-frame).
    struct HapticCamera {
        bool known = false;
        Workspace workspace;
        bool usable = false;
        Matrix4 projection;
    } hapticCamera;
    ShapeCapture shape;
    std::vector<EffectCommand> effectCommands;

    IdAllocator shapeIds;
    IdAllocator effectIds;
    std::map<HLuint, ClientEffect> effects;
    std::vector<EventCallback> callbacks;
};

// The current context of the calling thread, or null (and HL_INVALID_OPERATION raised).
HlContext* currentContext();
HlContext* currentContextQuietly();
void setCurrentContext(HlContext* ctx);

// Hands the context's pending effect changes to the servo loop (at hlEndFrame, or at once
// for changes made outside a frame).
void applyEffectCommands(HlContext& ctx);

// The matrix that the current matrix mode selects.
Matrix4& currentMatrix(HlContext& ctx);

// The chain world -> view -> touch -> workspace for the context's present state: the GL
// modelview (or HL's own), HL_VIEWTOUCH and HL_TOUCHWORKSPACE.
FrameView currentView(const HlContext& ctx);

// World <-> workspace as queries see them: the frame's inside a frame, else the last
// frame's, else the context's present state. Caller holds sim().mutex.
FrameView queryViewLocked(const HlContext& ctx, const SimState& s);

}  // namespace omnisim
