#pragma once

#include "EffectRamp.h"

// The texture of dotted and dashed edges: one friction effect (HL_EFFECT_FRICTION), started
// once with the HL context's defaults and running from then on. Its properties blend over
// the ramp from the ones it had to the ones asked for, so the hand never feels them jump.

// The texture's properties, in HL's effect units (normalised, 0..1; HL names no physical
// unit): the gain is its strength, the magnitude caps its force.
struct TextureProperties {
    double magnitude;
    double gain;
};
constexpr TextureProperties noTexture{0, 0};
constexpr TextureProperties dottedTexture{0.4f, 1.0}; // the float 0.4, 0.4000000059604645
constexpr TextureProperties dashedTexture{0.6, 0.6};

class EdgeTexture {
public:
    // True once: the frame then starts the effect.
    bool startOnce();
    // Blends from the present properties to `wanted`, as of `nowMs`; nothing when those
    // are the ones aimed at already.
    void aim(TextureProperties wanted, double nowMs);
    // Moves the blend to the frame at `nowMs`.
    void advance(double nowMs) { ramp_.advance(nowMs); }
    bool settled() const { return ramp_.settled(); }
    // The properties at the blend's present level.
    TextureProperties now() const;

private:
    bool started_ = false;
    TextureProperties from_ = noTexture;
    TextureProperties to_ = noTexture;
    EffectRamp ramp_;
};
