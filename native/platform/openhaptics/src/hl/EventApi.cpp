// Event callbacks, hlCheckEvents and the event cache.
#include <HL/hl.h>

#include <OmniSim/OmniSim.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "CacheValues.h"
#include "Context.h"
#include "Enumerants.h"
#include "EventDispatch.h"
#include "HandsOn.h"

using namespace omnisim;

namespace {

// All five fields count, userdata included, so the same function may be registered twice with
// different userdata.
bool registered(const HlContext& ctx, const EventCallback& cb) {
    for (const EventCallback& c : ctx.callbacks)
        if (c.event == cb.event && c.object == cb.object && c.thread == cb.thread && c.fn == cb.fn &&
            c.userdata == cb.userdata)
            return true;
    return false;
}

// The object a callback registered for `cb.object` is called with, or false when the
// event is not for it. Callbacks for HL_OBJECT_ANY get every event with the event's own
// object; callbacks for a shape get that shape's events, and motion while it is touched.
bool objectFor(const EventCallback& cb, const QueuedEvent& e, HLuint& object) {
    if (cb.object == static_cast<HLuint>(HL_OBJECT_ANY)) {
        object = e.object;
        return true;
    }
    object = cb.object;
    if (e.object == cb.object) return true;
    return e.event == HL_EVENT_MOTION &&
           std::find(e.cache.touched.begin(), e.cache.touched.end(), cb.object) != e.cache.touched.end();
}

// Works through the events in queue order, calling the matching callbacks of one thread kind for
// each. As the copy is taken anew per event, a callback added by another callback is first
// considered for the next event.
void dispatch(HlContext& ctx, std::deque<QueuedEvent>& events, HLenum thread) {
    for (QueuedEvent& e : events) {
        // Callbacks may add or remove callbacks: go over a copy, and skip any removed meanwhile.
        std::vector<EventCallback> callbacks = ctx.callbacks;
        for (const EventCallback& cb : callbacks) {
            HLuint object;
            if (cb.thread != thread || cb.event != e.event || !objectFor(cb, e, object)) continue;
            // The copy may still hold a callback that an earlier one in this loop removed, and its
            // userdata may already be gone.
            if (!registered(ctx, cb)) continue;
            // The cache handed over points into the event itself, so it is valid only during the
            // call; a callback must not keep it.
            cb.fn(e.event, object, thread, reinterpret_cast<HLcache*>(&e.cache), cb.userdata);
        }
    }
}

// Index of the untouch of `object` that ends the contact whose touch is at events[from],
// or -1 when that contact has not ended within these events.
long untouchAfter(const std::deque<QueuedEvent>& events, size_t from, unsigned object) {
    for (size_t j = from + 1; j < events.size(); ++j) {
        if (events[j].object != object) continue;
        if (events[j].event == HL_EVENT_UNTOUCH) return static_cast<long>(j);
        if (events[j].event == HL_EVENT_TOUCH) return -1;
    }
    return -1;
}

// The readings of a contact that began and ended between two dispatches: its untouch
// delivered before its touch (untouch-first), or its touch held back to the next
// dispatch (late-touch), delivered after the untouch.
void applyTouchOrder(TouchOrder order, std::deque<QueuedEvent>& events, std::deque<QueuedEvent>& late) {
    if (order == TouchOrder::Paired) return;
    for (size_t i = 0; i < events.size();) {
        if (events[i].event != HL_EVENT_TOUCH) {
            ++i;
            continue;
        }
        const long j = untouchAfter(events, i, events[i].object);
        if (j < 0) {
            ++i;
            continue;
        }
        if (order == TouchOrder::LateTouch) {
            late.push_back(events[i]);
            events.erase(events.begin() + static_cast<long>(i));
        } else {
            QueuedEvent untouch = events[static_cast<size_t>(j)];
            events.erase(events.begin() + j);
            events.insert(events.begin() + static_cast<long>(i), std::move(untouch));
            i += 2;
        }
    }
}

// The test hook of hlCheckEvents. The recursive mutex is held while the hook runs, so that
// replacing it waits for a call under way, and the hook may replace itself.
struct EventCheckHook {
    std::recursive_mutex mutex;
    OmniSimEventCheckHook fn = nullptr;
    void* userdata = nullptr;
};

EventCheckHook& eventCheckHook() {
    static EventCheckHook hook;
    return hook;
}

void callEventCheckHook(const std::deque<QueuedEvent>& events, int delivered) {
    EventCheckHook& hook = eventCheckHook();
    std::lock_guard<std::recursive_mutex> lock(hook.mutex);
    if (!hook.fn) return;
    std::vector<OmniSimEvent> list;
    list.reserve(events.size());
    for (const QueuedEvent& e : events) list.push_back(OmniSimEvent{e.event, e.object});
    hook.fn(delivered, list.data(), static_cast<int>(list.size()), hook.userdata);
}

// Undoes the cast made in dispatch: the opaque cache is a snapshot underneath, so only pointers
// handed out there may be passed in.
const HapticSnapshot& cached(const HLcache* cache) {
    return *reinterpret_cast<const HapticSnapshot*>(cache);
}

}  // namespace

namespace omnisim {

void dispatchClientEvents(HlContext& ctx) {
    std::deque<QueuedEvent> events;
    {
        SimState& s = sim();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.eventsHeld) return;
        // Touches held back by the last dispatch come first, after their untouches.
        std::deque<QueuedEvent> late;
        late.swap(s.lateTouches);
        events.swap(s.clientEvents);
        applyTouchOrder(s.readings.touchOrder, events, s.lateTouches);
        events.insert(events.begin(), late.begin(), late.end());
    }
    callEventCheckHook(events, 0);
    dispatch(ctx, events, HL_CLIENT_THREAD);
    callEventCheckHook(events, 1);
}

void dispatchCollisionEvents(HlContext& ctx) {
    std::deque<QueuedEvent> events;
    {
        SimState& s = sim();
        std::lock_guard<std::mutex> lock(s.mutex);
        // Same swap as for client events, but on the separate collision queue.
        events.swap(s.collisionEvents);
    }
    dispatch(ctx, events, HL_COLLISION_THREAD);
}

}  // namespace omnisim

extern "C" {

HLAPI void HLAPIENTRY hlAddEventCallback(HLenum event, HLuint shapeId, HLenum thread, HLeventProc fn,
                                         void* userdata) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (!isEventName(event) || (thread != HL_CLIENT_THREAD && thread != HL_COLLISION_THREAD)) {
        raise(HL_INVALID_ENUM);
        return;
    }
    if (!fn) {
        raise(HL_INVALID_VALUE);
        return;
    }
    EventCallback cb{event, shapeId, thread, fn, userdata};
    // Registering an identical callback again has no effect and raises no error, so it is not
    // called twice per event.
    if (!registered(*ctx, cb)) ctx->callbacks.push_back(cb);
}

HLAPI void HLAPIENTRY hlRemoveEventCallback(HLenum event, HLuint shapeId, HLenum thread, HLeventProc fn) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (!isEventName(event) || (thread != HL_CLIENT_THREAD && thread != HL_COLLISION_THREAD)) {
        raise(HL_INVALID_ENUM);
        return;
    }
    auto& cbs = ctx->callbacks;
    cbs.erase(std::remove_if(cbs.begin(), cbs.end(),
                             [&](const EventCallback& c) {
                                 // Userdata is not compared: one call removes every registration
                                 // of this function for the event, shape and thread. If none
                                 // matches, nothing happens.
                                 return c.event == event && c.object == shapeId && c.thread == thread && c.fn == fn;
                             }),
              cbs.end());
}

HLAPI void HLAPIENTRY hlCheckEvents(void) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    // The overlay of what the hand feels goes over the picture this frame swaps.
    handsOnDrawOverlay();
    // Client callbacks therefore run on the thread that calls hlCheckEvents, before it returns.
    dispatchClientEvents(*ctx);
}

OMNISIM_API void omniSimSetEventCheckHook(OmniSimEventCheckHook fn, void* userdata) {
    EventCheckHook& hook = eventCheckHook();
    std::lock_guard<std::recursive_mutex> lock(hook.mutex);
    hook.fn = fn;
    hook.userdata = userdata;
}

HLAPI void HLAPIENTRY hlEventd(HLenum pname, HLdouble param) {
    HlContext* ctx = currentContext();
    if (!ctx) return;
    if (pname != HL_EVENT_MOTION_LINEAR_TOLERANCE && pname != HL_EVENT_MOTION_ANGULAR_TOLERANCE) {
        raise(HL_INVALID_ENUM);
        return;
    }
    // Written as a negation so that NaN is rejected along with negative values; 0 is allowed.
    if (!(param >= 0)) {
        raise(HL_INVALID_VALUE);
        return;
    }
    if (pname == HL_EVENT_MOTION_LINEAR_TOLERANCE)
        ctx->attrib.events.motionLinearTolerance = param;
    else
        ctx->attrib.events.motionAngularTolerance = param;
}

// Needs no current context, since everything is read from the cache that the callback was given.
HLAPI void HLAPIENTRY hlCacheGetDoublev(HLcache* cache, HLenum pname, HLdouble* params) {
    if (!cache || !params) {
        raise(HL_INVALID_VALUE);
        return;
    }
    // A count of 0 means the name is not a cached value of this kind.
    if (!hapticDoubles(cached(cache), pname, params)) raise(HL_INVALID_ENUM);
}

HLAPI void HLAPIENTRY hlCacheGetBooleanv(HLcache* cache, HLenum pname, HLboolean* params) {
    if (!cache || !params) {
        raise(HL_INVALID_VALUE);
        return;
    }
    if (!hapticBooleans(cached(cache), pname, params)) raise(HL_INVALID_ENUM);
}

}  // extern "C"
