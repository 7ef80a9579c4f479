/*
 * Takes the proxy one step further and writes the outcome into SimState, where the servo step
 * reads it to work out the coupling force. The previous proxy and holder go in, and the new proxy,
 * touches and coupling material come out. Comparing old and new touches yields the touch events,
 * and the distance from a stored reference yields the motion events.
 */
#include "ProxyTracking.h"

#include "../core/DeviceModel.h"
#include "../core/ProxyResolver.h"

namespace omnisim {

namespace {

// The material of the shape that holds or stops the proxy drives the coupling spring.
void updateCouplingLocked(SimState& s, const ResolvedProxy& r) {
    s.coupled = false;
    // Touching without being held or pressed in gives no spring, so the flag cleared above stays
    // off.
    if (r.touched.empty() || (!r.constrained && r.penetration <= 0)) return;
    const CapturedShape* shape = s.frame->find(r.touched.front());
    if (!shape) return;
    // The back material applies only to a contact shape touchable from the back alone;
    // FrontAndBack uses the front one.
    const Material& m = (!r.constrained && shape->properties.touchableFace == Face::Back)
                            ? shape->properties.back
                            : shape->properties.front;
    s.coupled = true;
    s.couplingStiffness = m.stiffness;
    s.couplingDamping = m.damping;
}

}  // namespace

void trackProxyLocked(SimState& s) {
    if (!s.tracking.active) return;
    Vec3 device = deviceWorkspace();
    ResolvedProxy& r = s.tracking.resolved;
    if (s.tracking.proxyResolution) {
        std::vector<const CapturedShape*>& shapes = s.tracking.shapes;
        shapes.clear();
        for (const CapturedShape& shape : s.frame->shapes) shapes.push_back(&shape);
        ProxyInput in;
        in.device = device;
        in.hasPrevious = s.proxyValid;
        in.previousProxy = s.proxy;
        in.hasHolder = s.constrained;
        in.holder = s.holder;
        ResolverSettings settings;
        settings.maxStiffness = DeviceModel::maxStiffness;
        settings.maxForce = DeviceModel::maxForce;
        settings.constraintChoice = s.readings.constraintChoice;
        settings.constraintFriction = s.readings.constraintFriction;
        resolveProxy(shapes, in, settings, s.tracking.scratch, r);
    } else {
        // The application places the proxy itself (hlProxydv); until it does, it follows
        // the device.
        r = ResolvedProxy();
        // The fresh result has no touches, so shapes touched until now get their UNTOUCH events
        // below.
        r.proxy = s.proxyOverride ? s.proxy : device;
    }

    // Must run before s.touched is overwritten. The new state is then stored before events are
    // queued, because each event takes a snapshot of it.
    TouchChanges changes = diffTouches(s.touched, r.touched);
    s.proxy = r.proxy;
    s.proxyValid = true;
    s.constrained = r.constrained;
    s.holder = r.holder;
    s.touched = r.touched;
    s.touchNormal = r.touchNormal;
    s.penetration = r.penetration;
    s.contacts.apply(changes);
    updateCouplingLocked(s, r);

    // Events in the order they happen: contacts lost, contacts made, then the motion.
    for (unsigned id : changes.untouched) queueEventLocked(s, HL_EVENT_UNTOUCH, id);
    for (unsigned id : changes.touched) queueEventLocked(s, HL_EVENT_TOUCH, id);
    if (!s.motionReference) {
        s.motionReference = true;
        s.lastMotionProxy = r.proxy;
    } else if (motionDue(s.lastMotionProxy, r.proxy, s.tracking.events.motionLinearTolerance, 0,
                         s.tracking.events.motionAngularTolerance)) {
        // The reference moves only with an event, so slow motion adds up: with a tolerance of 1
        // and steps of 0.4, the third step (1.2) is due.
        s.lastMotionProxy = r.proxy;
        queueEventLocked(s, HL_EVENT_MOTION, static_cast<unsigned>(HL_OBJECT_ANY));
    }
}

}  // namespace omnisim
