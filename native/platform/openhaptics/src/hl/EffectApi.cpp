// Force effects. Properties are context state (saved by HL_EFFECT_BIT) that hlStartEffect
// and hlUpdateEffect pick up; the changes reach the servo loop at hlEndFrame, or at once
// when made outside a frame (or, under the effect-update=at-once reading, always at once).
// Positions are given in world coordinates.
#include <HL/hl.h>

#include <cstdint>

#include "Context.h"
#include "Enumerants.h"
#include "IdRanges.h"

using namespace omnisim;

namespace {

// Leaves `t` untouched when it returns false, so callers must test the result before using it.
// HLenum is a pointer type here (ClientEffect starts `typeName` at nullptr), which is why the
// names are compared in a chain instead of a switch.
bool effectType(HLenum e, EffectType& t) {
    if (e == HL_EFFECT_CONSTANT) t = EffectType::Constant;
    else if (e == HL_EFFECT_SPRING) t = EffectType::Spring;
    else if (e == HL_EFFECT_VISCOUS) t = EffectType::Viscous;
    else if (e == HL_EFFECT_FRICTION) t = EffectType::Friction;
    else if (e == HL_EFFECT_CALLBACK) t = EffectType::Callback;
    else return false;
    return true;
}

// Returns a pointer into `s`, so a setter writes the property in place. Null means the name is not
// a scalar property; raising the error is left to the caller.
double* scalarProperty(EffectProperties& s, HLenum pname) {
    if (pname == HL_EFFECT_PROPERTY_GAIN) return &s.gain;
    if (pname == HL_EFFECT_PROPERTY_MAGNITUDE) return &s.magnitude;
    if (pname == HL_EFFECT_PROPERTY_FREQUENCY) return &s.frequency;
    if (pname == HL_EFFECT_PROPERTY_DURATION) return &s.duration;
    return nullptr;
}

Vec3* vectorProperty(EffectProperties& s, HLenum pname) {
    if (pname == HL_EFFECT_PROPERTY_POSITION) return &s.position;
    if (pname == HL_EFFECT_PROPERTY_DIRECTION) return &s.direction;
    return nullptr;
}

// The servo loop works in workspace mm; HL takes an effect's position in world coordinates,
// the space of HL_PROXY_POSITION, and maps it through the chain of the frame in which the
// effect is started or updated (outside a frame, through the present one).
Vec3 workspacePosition(const HlContext& ctx, const Vec3& world) {
    const FrameView view = ctx.inFrame ? ctx.frameView : currentView(ctx);
    return view.worldToWorkspace.transformPoint(world);
}

// Queues a self-contained copy of the effect, so that later changes to the client's entry, or its
// removal, do not alter a command still waiting for hlEndFrame.
void submit(HlContext& ctx, EffectCommand::Kind kind, HLuint id, const ClientEffect& e) {
    RunningEffect r;
    r.type = e.type;
    r.typeName = e.typeName;
    r.properties = e.properties;
    // Only the queued copy is converted. The client's entry stays in world coordinates, so
    // hlGetEffectdv returns the position as it was given and a later update does not transform it
    // twice. A Stop skips the conversion.
    if (kind != EffectCommand::Stop) r.properties.position = workspacePosition(ctx, e.properties.position);
    ctx.effectCommands.push_back({kind, id, r});
    // Outside a frame no hlEndFrame is due to hand the queue over, so it is applied here, after
    // the push that it has to include.
    if (!ctx.inFrame || readings().effectChangesAtOnce) applyEffectCommands(ctx);
}

// Changes the context's attributes only. An effect already started keeps its own copy until
// hlUpdateEffect or another hlStartEffect takes the new values.
void setScalar(HLenum pname, double value) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    double* p = scalarProperty(ctx->attrib.effect, pname);
    if (!p) {
        raise(HL_INVALID_ENUM);
        return;
    }
    *p = value;
}

// The effect named by id, when it is live; raises `notLive` otherwise.
ClientEffect* liveEffect(HlContext& ctx, HLuint id, HLenum notLive = HL_INVALID_OPERATION) {
    // Has to come before the map lookup below, which would otherwise create an entry for an id
    // that is not live.
    if (!ctx.effectIds.isLive(id)) {
        raise(notLive);
        return nullptr;
    }
    // operator[] makes a default, inactive entry the first time a generated id is used. The
    // pointer stays valid while other effects are added, until this entry is erased.
    return &ctx.effects[id];
}

// hlEffectdv and hlEffectiv: a vector property takes three values, a scalar one the first.
template <typename T>
void setVector(HLenum pname, const T* params) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (!params) {
        raise(HL_INVALID_VALUE);
        return;
    }
    EffectProperties& s = ctx->attrib.effect;
    // Elements 1 and 2 are read only for a vector property, so a caller setting a scalar may pass
    // a single value.
    if (Vec3* v = vectorProperty(s, pname))
        *v = Vec3(params[0], params[1], params[2]);
    else if (double* d = scalarProperty(s, pname))
        *d = params[0];
    else
        raise(HL_INVALID_ENUM);
}

}  // namespace

extern "C" {

// Reserves ids only; an effect's entry appears when liveEffect first looks it up.
HLAPI HLuint HLAPIENTRY hlGenEffects(HLsizei range) {
    HlContext* ctx = currentContext();
    return ctx ? generateIds(ctx->effectIds, range) : 0;
}

HLAPI void HLAPIENTRY hlDeleteEffects(HLuint effect, HLsizei range) {
    HlContext* ctx = currentContext();
    // The whole range is checked before anything is changed, so a rejected range deletes nothing.
    if (!ctx || !liveRange(ctx->effectIds, effect, range)) return;
    for (HLsizei i = 0; i < range; ++i) {
        // An id that was generated but never used has no entry, hence find() and the test. For
        // effect 5 and range 3 the loop visits 5, 6 and 7.
        auto it = ctx->effects.find(effect + i);
        if (it != ctx->effects.end()) {
            // The Stop must be submitted before the erase, because it reads the entry. Inactive
            // effects need none.
            if (it->second.active) submit(*ctx, EffectCommand::Stop, it->first, it->second);
            ctx->effects.erase(it);
        }
    }
    ctx->effectIds.release(effect, range);
}

HLAPI HLboolean HLAPIENTRY hlIsEffect(HLuint effect) {
    HlContext* ctx = currentContext();
    return ctx && ctx->effectIds.isLive(effect) ? HL_TRUE : HL_FALSE;
}

HLAPI void HLAPIENTRY hlStartEffect(HLenum type, HLuint effect) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    EffectType t;
    if (!effectType(type, t)) {
        raise(HL_INVALID_ENUM);
        return;
    }
    ClientEffect* e = liveEffect(*ctx, effect);
    if (!e) return;
    // Starting a running effect starts it afresh with the current properties.
    e->active = true;
    e->type = t;
    e->typeName = type;
    // A snapshot of the attributes: later hlEffect* calls do not reach this effect by themselves.
    e->properties = ctx->attrib.effect;
    submit(*ctx, EffectCommand::Start, effect, *e);
}

HLAPI void HLAPIENTRY hlUpdateEffect(HLuint effect) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    // One code serves both cases below: an id that is not live and a live effect that is not
    // active.
    const HLenum misuse = misuseCode();
    ClientEffect* e = liveEffect(*ctx, effect, misuse);
    if (!e) return;
    if (!e->active) {
        raise(misuse);
        return;
    }
    // Replaces the properties alone; the type stays the one given to hlStartEffect.
    e->properties = ctx->attrib.effect;
    submit(*ctx, EffectCommand::Update, effect, *e);
}

HLAPI void HLAPIENTRY hlStopEffect(HLuint effect) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    ClientEffect* e = liveEffect(*ctx, effect);
    if (!e) return;
    if (!e->active) {
        raise(HL_INVALID_OPERATION);
        return;
    }
    // The entry is kept, so the id can be started again and its properties can still be queried.
    e->active = false;
    submit(*ctx, EffectCommand::Stop, effect, *e);
}

HLAPI void HLAPIENTRY hlTriggerEffect(HLenum type) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    EffectType t;
    if (!effectType(type, t)) {
        raise(HL_INVALID_ENUM);
        return;
    }
    // A triggered effect has no ClientEffect and no id that the caller learns; it is bounded by
    // time instead. The command is built here because submit() does not set `timed` and `ends`.
    RunningEffect r;
    r.type = t;
    r.typeName = type;
    r.properties = ctx->attrib.effect;
    r.properties.position = workspacePosition(*ctx, r.properties.position);
    r.timed = true;
    // The duration is taken as milliseconds: 250 becomes 250000 microseconds, and fractions of a
    // microsecond are cut off. The end is counted from this call, not from the hlEndFrame that may
    // hand the command over.
    r.ends = Clock::now() + std::chrono::microseconds(static_cast<int64_t>(r.properties.duration * 1000));
    HLuint id;
    {
        // The counter belongs to the shared simulator state, not to the context, so it is read and
        // advanced under the mutex. The block releases the lock before the command is queued and
        // applied.
        SimState& s = sim();
        std::lock_guard<std::mutex> lock(s.mutex);
        id = s.nextTriggeredEffect++;
        // When the increment wraps to 0, numbering resumes at 0x80000000 rather than running on
        // through the low ids.
        if (s.nextTriggeredEffect == 0) s.nextTriggeredEffect = 0x80000000u;
    }
    ctx->effectCommands.push_back({EffectCommand::Start, id, r});
    if (!ctx->inFrame || readings().effectChangesAtOnce) applyEffectCommands(*ctx);
}

HLAPI void HLAPIENTRY hlEffectd(HLenum pname, HLdouble param) { setScalar(pname, param); }
HLAPI void HLAPIENTRY hlEffecti(HLenum pname, HLint param) { setScalar(pname, param); }

HLAPI void HLAPIENTRY hlEffectdv(HLenum pname, const HLdouble* params) { setVector(pname, params); }
HLAPI void HLAPIENTRY hlEffectiv(HLenum pname, const HLint* params) { setVector(pname, params); }

HLAPI void HLAPIENTRY hlGetEffectbv(HLuint effect, HLenum pname, HLboolean* params) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (!params) {
        raise(HL_INVALID_VALUE);
        return;
    }
    if (pname != HL_EFFECT_PROPERTY_ACTIVE) {
        raise(HL_INVALID_ENUM);
        return;
    }
    ClientEffect* e = liveEffect(*ctx, effect);
    // The flag follows the start and stop calls. For an id that is not live, `params` is left
    // unwritten.
    if (e) params[0] = e->active ? HL_TRUE : HL_FALSE;
}

HLAPI void HLAPIENTRY hlGetEffectdv(HLuint effect, HLenum pname, HLdouble* params) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (!params) {
        raise(HL_INVALID_VALUE);
        return;
    }
    ClientEffect* e = liveEffect(*ctx, effect);
    if (!e) return;
    // These are the values taken at the effect's last start or update, not the context's current
    // attributes; an effect never started yields the defaults. Position and direction need room
    // for three values.
    const EffectProperties& p = e->properties;
    if (pname == HL_EFFECT_PROPERTY_GAIN) params[0] = p.gain;
    else if (pname == HL_EFFECT_PROPERTY_MAGNITUDE) params[0] = p.magnitude;
    else if (pname == HL_EFFECT_PROPERTY_FREQUENCY) params[0] = p.frequency;
    else if (pname == HL_EFFECT_PROPERTY_DURATION) params[0] = p.duration;
    else if (pname == HL_EFFECT_PROPERTY_POSITION) p.position.to(params);
    else if (pname == HL_EFFECT_PROPERTY_DIRECTION) p.direction.to(params);
    else raise(HL_INVALID_ENUM);
}

HLAPI void HLAPIENTRY hlGetEffectiv(HLuint effect, HLenum pname, HLint* params) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (!params) {
        raise(HL_INVALID_VALUE);
        return;
    }
    ClientEffect* e = liveEffect(*ctx, effect);
    if (!e) return;
    if (pname == HL_EFFECT_PROPERTY_ACTIVE) {
        params[0] = e->active ? 1 : 0;
    } else if (pname == HL_EFFECT_PROPERTY_TYPE) {
        // The type enumerant as an integer: only its low 32 bits fit, so casting it back
        // to HLenum works on 32-bit builds only.
        params[0] = static_cast<HLint>(reinterpret_cast<std::uintptr_t>(e->typeName));
    } else {
        raise(HL_INVALID_ENUM);
    }
}

}  // extern "C"
