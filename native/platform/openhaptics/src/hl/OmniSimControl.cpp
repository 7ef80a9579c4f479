// The simulator's control interface (OmniSim.h) over the servo-side state.
#include <OmniSim/OmniSim.h>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "../hd/SimDevice.h"
#include "Enumerants.h"
#include "SimState.h"

using namespace omnisim;

namespace {

using Lock = std::lock_guard<std::mutex>;

// Caller holds s.mutex. The glide is ended first, since a servo step would otherwise put the
// device back on the glide's path.
void setDeviceLocked(SimState& s, const Vec3& workspace) {
    s.glide.active = false;
    double p[3];
    workspace.to(p);
    hdSimSetPosition(p);
}

// Window pixel with y from the top -> GL window coordinates at the given depth -> world.
bool unprojectPixel(const FrameView& v, double x, double y, double depth, Vec3& world) {
    // GL counts window y from the bottom. With viewport {0, 0, 800, 600}, y = 0 becomes 600 (the
    // top edge) and y = 600 becomes 0.
    double windowY = v.viewport[1] + v.viewport[3] - y;
    // gluUnProject fails when the combined matrices cannot be inverted; `world` must not be used
    // then.
    return gluUnProject(x, windowY, depth, v.modelview.m, v.projection.m, v.viewport, &world.x, &world.y,
                        &world.z) == GL_TRUE;
}

HLenum touchModelName(TouchModel m) { return m == TouchModel::Constraint ? HL_CONSTRAINT : HL_CONTACT; }

// Front leaves the switch and shares the final return, so a value outside the enum reads as
// HL_FRONT too.
HLenum faceName(Face f) {
    switch (f) {
    case Face::Back: return HL_BACK;
    case Face::FrontAndBack: return HL_FRONT_AND_BACK;
    case Face::Front: break;
    }
    return HL_FRONT;
}

OmniSimMaterial materialOf(const Material& m) {
    return {m.stiffness, m.damping, m.staticFriction, m.dynamicFriction, m.popthrough};
}

// The duration is the one set in the effect's properties, not the time left. Callers hold s.mutex,
// because `e` lives in s.effects.
OmniSimEffectInfo effectInfo(HLuint id, const RunningEffect& e) {
    OmniSimEffectInfo info;
    info.id = id;
    info.type = e.typeName;
    info.gain = e.properties.gain;
    info.magnitude = e.properties.magnitude;
    info.frequency = e.properties.frequency;
    info.duration = e.properties.duration;
    e.properties.position.to(info.position);
    e.properties.direction.to(info.direction);
    return info;
}

// The last frame's shapes, kept alive by the shared pointer after the lock is released.
std::shared_ptr<const FrameShapes> lastFrame() {
    // The lock covers just the copy of the pointer, so getters can copy geometry out without
    // holding up the servo loop, which needs the same mutex. Callers use the result unchecked:
    // s.frame must never be null, even before the first frame.
    SimState& s = sim();
    Lock lock(s.mutex);
    return s.frame;
}

}  // namespace

extern "C" {

OMNISIM_API int omniSimIsDeviceInitialized(void) { return hdSimIsInitialized(); }

// The device moves at once, but the proxy, the touches and their events follow only when
// trackProxyLocked next runs.
OMNISIM_API void omniSimMoveDevice(const double workspaceMm[3]) {
    if (!workspaceMm) return;
    SimState& s = sim();
    Lock lock(s.mutex);
    setDeviceLocked(s, Vec3::from(workspaceMm));
}

// Needs the matrices of a frame. Without a valid view it returns 0 and leaves the device and any
// running glide alone.
OMNISIM_API int omniSimMoveDeviceWorld(const double world[3]) {
    if (!world) return 0;
    SimState& s = sim();
    Lock lock(s.mutex);
    if (!s.view.valid) return 0;
    setDeviceLocked(s, s.view.worldToWorkspace.transformPoint(Vec3::from(world)));
    return 1;
}

// Puts the device where the line of sight through the pixel crosses the world plane z = 0. The
// pixel is unprojected at depth 0 and depth 1, and the line through both points is cut with the
// plane.
OMNISIM_API int omniSimMoveDeviceToWindowPixel(double x, double y) {
    SimState& s = sim();
    Lock lock(s.mutex);
    if (!s.view.valid) return 0;
    Vec3 nearPoint, farPoint;
    if (!unprojectPixel(s.view, x, y, 0, nearPoint) || !unprojectPixel(s.view, x, y, 1, farPoint)) return 0;
    double dz = farPoint.z - nearPoint.z;
    // A line of sight parallel to the plane has no single crossing.
    if (dz == 0) return 0;
    // With nearPoint.z = 4 and farPoint.z = -6, dz is -10 and t is 0.4, and 4 - 10 * 0.4 = 0. As t
    // is not limited to 0..1, a plane outside the near-far range is reached as well.
    double t = -nearPoint.z / dz;
    Vec3 onPlane = nearPoint + (farPoint - nearPoint) * t;
    // Rounding may leave a tiny z; the device is to sit exactly on the plane.
    onPlane.z = 0;
    setDeviceLocked(s, s.view.worldToWorkspace.transformPoint(onPlane));
    return 1;
}

// Keeps the x and y of the near-plane point and sets z to 0, without following the line of sight.
// For a near point (2, 1, 4) and a far point (10, 5, -6) this gives (2, 1, 0), where
// omniSimMoveDeviceToWindowPixel gives (5.2, 2.6, 0). The two agree when the line of sight runs
// along z.
OMNISIM_API int omniSimMoveDeviceToDiagramPixel(double x, double y) {
    SimState& s = sim();
    Lock lock(s.mutex);
    if (!s.view.valid) return 0;
    Vec3 nearPoint;
    if (!unprojectPixel(s.view, x, y, 0, nearPoint)) return 0;
    setDeviceLocked(s, s.view.worldToWorkspace.transformPoint(Vec3(nearPoint.x, nearPoint.y, 0)));
    return 1;
}

// Only records the path, from the present position and replacing a running glide; servoStepLocked
// then interpolates by elapsed time. A glide from x = 0 to x = 40 over 200 ms stands at 10 after
// 50 ms. A negative duration counts as 0, which arrives at the next servo step.
OMNISIM_API void omniSimGlideDevice(const double workspaceMm[3], double durationMs) {
    if (!workspaceMm) return;
    SimState& s = sim();
    Lock lock(s.mutex);
    s.glide.active = true;
    s.glide.from = deviceWorkspace();
    s.glide.to = Vec3::from(workspaceMm);
    s.glide.start = Clock::now();
    s.glide.durationMs = std::max(0.0, durationMs);
    if (!s.servo.joinable()) {
        // No servo loop without an HL context: arrive at once.
        setDeviceLocked(s, s.glide.to);
    }
}

// The servo step clears the flag, sets the end position and tracks the proxy under one hold of the
// lock, so a caller that sees a glide finish finds the proxy already updated.
OMNISIM_API int omniSimIsGliding(void) {
    SimState& s = sim();
    Lock lock(s.mutex);
    return s.glide.active ? 1 : 0;
}

OMNISIM_API void omniSimGetDevicePosition(double workspaceMm[3]) {
    if (workspaceMm) hdSimGetPosition(workspaceMm);
}

// Mapped through the last frame's matrices, so the result can change with the view while the
// device stands still.
OMNISIM_API void omniSimGetDevicePositionWorld(double world[3]) {
    if (!world) return;
    SimState& s = sim();
    Lock lock(s.mutex);
    toWorldLocked(s, deviceWorkspace()).to(world);
}

// The servo step stores this estimate, taken over about the last 10 ms, so a jump by
// omniSimMoveDevice shows up only after a later step.
OMNISIM_API void omniSimGetDeviceVelocity(double velocity[3]) {
    if (velocity) hdSimGetVelocity(velocity);
}

namespace {

// A contact shape with a face within this distance of the proxy counts as one the proxy
// rests on, for the reading that names it in button events.
constexpr double restingDistanceMm = 1.0;

// A contact shape that the proxy rests on, or `none`.
unsigned planeUnderProxyLocked(const SimState& s, unsigned none) {
    // Caller holds s.mutex. The first match in frame order wins, and without a valid proxy there
    // is none.
    if (!s.proxyValid) return none;
    for (const CapturedShape& shape : s.frame->shapes) {
        if (shape.properties.touchModel != TouchModel::Contact) continue;
        for (const omnisim::Polygon& p : shape.workspace.polygons) {
            // A degenerate polygon has a zero normal: d would come out as 0 and pass the distance
            // test wherever the proxy is.
            if (length(p.normal) == 0) continue;
            // Signed distance to the polygon's plane, in mm for a unit normal. A proxy 0.6 mm
            // above or below gives d = 0.6 or -0.6; both pass, and subtracting normal * d drops
            // the proxy onto the plane for the containment test.
            const double d = dot(s.proxy - p.vertices[0], p.normal);
            if (std::abs(d) <= restingDistanceMm && polygonContains(p, s.proxy - p.normal * d, 1e-6)) return shape.id;
        }
    }
    return none;
}

// The object a button event carries under the reading in force.
unsigned buttonObjectLocked(const SimState& s) {
    const unsigned any = static_cast<unsigned>(HL_OBJECT_ANY);
    switch (s.readings.buttonObject) {
    case ButtonObject::First: return s.contacts.first(any);
    case ButtonObject::Any: return any;
    case ButtonObject::Plane: {
        // `any` doubles as the "not found" value here, in which case the most recent contact is
        // named instead.
        const unsigned plane = planeUnderProxyLocked(s, any);
        return plane != any ? plane : s.contacts.mostRecent(any);
    }
    case ButtonObject::MostRecent: break;
    }
    return s.contacts.mostRecent(any);
}

// Changes one button and queues its event; false for another button number.
bool setButtonLocked(SimState& s, int button, bool pressed) {
    static const int bits[] = {HD_DEVICE_BUTTON_1, HD_DEVICE_BUTTON_2, HD_DEVICE_BUTTON_3};
    if (button < 1 || button > 3) return false;
    const HLenum down[] = {HL_EVENT_1BUTTONDOWN, HL_EVENT_2BUTTONDOWN, HL_EVENT_3BUTTONDOWN};
    const HLenum up[] = {HL_EVENT_1BUTTONUP, HL_EVENT_2BUTTONUP, HL_EVENT_3BUTTONUP};
    // Works on the whole button mask, so the other buttons keep their state. Pressing a button
    // that is already down leaves the mask as it was: that counts as success but queues no second
    // event.
    const int before = hdSimGetButtons();
    const int after = pressed ? (before | bits[button - 1]) : (before & ~bits[button - 1]);
    if (after == before) return true;
    // Must come before queueEventLocked, whose snapshot reads the buttons back: the event then
    // carries the state after the change.
    hdSimSetButtons(after);
    // By default button events name the shape most recently touched that is still in contact.
    const unsigned object = buttonObjectLocked(s);
    queueEventLocked(s, pressed ? down[button - 1] : up[button - 1], object);
    return true;
}

}  // namespace

// 0 means a button number outside 1 to 3; a call that changes nothing still returns 1.
OMNISIM_API int omniSimSetButton(int button, int pressed) {
    SimState& s = sim();
    Lock lock(s.mutex);
    return setButtonLocked(s, button, pressed != 0) ? 1 : 0;
}

OMNISIM_API int omniSimDoubleClick(int button) {
    SimState& s = sim();
    // One hold of the lock: hlCheckEvents takes the four events in one go.
    Lock lock(s.mutex);
    // Checks the button number and makes sure the button is up, so that both presses below are
    // real changes. If it was held, this release queues one more UP event ahead of the others.
    if (!setButtonLocked(s, button, false)) return 0;
    for (int i = 0; i < 2; ++i) {
        setButtonLocked(s, button, true);
        setButtonLocked(s, button, false);
    }
    return 1;
}

OMNISIM_API int omniSimGetButtons(void) { return hdSimGetButtons(); }

// Until a proxy has been set or tracked, this is the device position.
OMNISIM_API void omniSimGetProxyPosition(double workspaceMm[3]) {
    if (!workspaceMm) return;
    SimState& s = sim();
    Lock lock(s.mutex);
    proxyWorkspaceLocked(s).to(workspaceMm);
}

OMNISIM_API void omniSimGetProxyPositionWorld(double world[3]) {
    if (!world) return;
    SimState& s = sim();
    Lock lock(s.mutex);
    toWorldLocked(s, proxyWorkspaceLocked(s)).to(world);
}

// Looks at the latest tracked touches, which may be newer than the snapshot that
// hlGetShapeBooleanv uses inside a frame.
OMNISIM_API int omniSimIsTouching(HLuint shape) {
    SimState& s = sim();
    Lock lock(s.mutex);
    return std::find(s.touched.begin(), s.touched.end(), shape) != s.touched.end() ? 1 : 0;
}

// Returns the full count, not the number written: with 5 touched shapes and capacity 3 it writes 3
// ids and returns 5. Null `ids` just asks for the count, which may have changed by the next call.
OMNISIM_API int omniSimGetTouchedShapes(HLuint* ids, int capacity) {
    SimState& s = sim();
    Lock lock(s.mutex);
    int n = static_cast<int>(s.touched.size());
    for (int i = 0; ids && i < n && i < capacity; ++i) ids[i] = s.touched[i];
    return n;
}

// The holder means something only while the proxy is constrained, hence the check.
OMNISIM_API HLuint omniSimGetConstraintShape(void) {
    SimState& s = sim();
    Lock lock(s.mutex);
    return s.constrained ? s.holder : static_cast<HLuint>(HL_OBJECT_ANY);
}

OMNISIM_API long long omniSimGetFrameCount(void) {
    SimState& s = sim();
    Lock lock(s.mutex);
    return static_cast<long long>(s.frameCount);
}

// Counts from the frame count at entry: at 120, frames = 3 waits for 123. The wait releases the
// mutex, so frames and servo steps go on meanwhile. Zero or negative `frames` succeeds at once. If
// the calling thread is the one that draws the frames, a positive count can only time out.
OMNISIM_API int omniSimWaitFrames(int frames, int timeoutMs) {
    SimState& s = sim();
    std::unique_lock<std::mutex> lock(s.mutex);
    uint64_t target = s.frameCount + static_cast<uint64_t>(std::max(frames, 0));
    return s.frameEnded.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)),
                                 [&] { return s.frameCount >= target; })
               ? 1
               : 0;
}

// Each output may be null. The single lock makes those filled in belong to the same frame.
OMNISIM_API int omniSimGetFrameMatrices(double modelview[16], double projection[16], int viewport[4],
                                        double worldToWorkspace[16]) {
    SimState& s = sim();
    Lock lock(s.mutex);
    if (!s.view.valid) return 0;
    if (modelview) s.view.modelview.to(modelview);
    if (projection) s.view.projection.to(projection);
    if (viewport) std::copy(s.view.viewport, s.view.viewport + 4, viewport);
    if (worldToWorkspace) s.view.worldToWorkspace.to(worldToWorkspace);
    return 1;
}

// Lists the last frame's shapes whether touched or not, and returns the full count even when
// `capacity` is smaller.
OMNISIM_API int omniSimGetFrameShapes(HLuint* ids, int capacity) {
    auto frame = lastFrame();
    int n = static_cast<int>(frame->shapes.size());
    for (int i = 0; ids && i < n && i < capacity; ++i) ids[i] = frame->shapes[i].id;
    return n;
}

namespace {

// Both pointers must be non-null; the callers check. The counts are the full ones, so they tell
// how large the buffers for the geometry must be.
void fillShapeInfo(const CapturedShape* c, OmniSimShapeInfo* info) {
    info->id = c->id;
    info->touchModel = touchModelName(c->properties.touchModel);
    info->snapDistance = c->properties.snapDistance;
    info->touchableFace = faceName(c->properties.touchableFace);
    info->front = materialOf(c->properties.front);
    info->back = materialOf(c->properties.back);
    info->pointCount = static_cast<int>(c->world.points.size());
    info->segmentCount = static_cast<int>(c->world.segments.size());
    info->polygonCount = static_cast<int>(c->world.polygons.size());
    info->feedbackBufferFloats = c->feedbackBufferFloats;
    info->feedbackValues = c->feedbackValues;
    info->feedbackOverflow = c->feedbackOverflow ? 1 : 0;
}

// `capacity` counts points, not doubles: point 2 fills xyz[6] to xyz[8]. Points beyond it are left
// out, and null `xyz` copies nothing.
void copyPoints(const CapturedShape* c, double* xyz, int capacity) {
    const auto& pts = c->world.points;
    for (int i = 0; xyz && i < capacity && i < static_cast<int>(pts.size()); ++i) pts[i].to(xyz + 3 * i);
}

// Six doubles a segment, and `capacity` counts segments: segment 1 has its start at 6 to 8 and its
// end at 9 to 11.
void copySegments(const CapturedShape* c, double* xyzxyz, int capacity) {
    const auto& segs = c->world.segments;
    for (int i = 0; xyzxyz && i < capacity && i < static_cast<int>(segs.size()); ++i) {
        segs[i].a.to(xyzxyz + 6 * i);
        segs[i].b.to(xyzxyz + 6 * i + 3);
    }
}

}  // namespace

// Returns 0 for a shape that is not in the last frame, even if its id is still live, and leaves
// `info` untouched.
OMNISIM_API int omniSimGetShapeInfo(HLuint shape, OmniSimShapeInfo* info) {
    auto frame = lastFrame();
    const CapturedShape* c = frame->find(shape);
    if (!c || !info) return 0;
    fillShapeInfo(c, info);
    return 1;
}

// Takes the frame once, so the info and the geometry match; separate calls could straddle a new
// frame.
OMNISIM_API int omniSimGetShape(HLuint shape, OmniSimShapeInfo* info, double* points, int pointCapacity,
                                double* segments, int segmentCapacity) {
    auto frame = lastFrame();
    const CapturedShape* c = frame->find(shape);
    if (!c || !info) return 0;
    fillShapeInfo(c, info);
    copyPoints(c, points, pointCapacity);
    copySegments(c, segments, segmentCapacity);
    return 1;
}

// -1 means the shape is not in the last frame, while 0 means it is there without points.
OMNISIM_API int omniSimGetShapePoints(HLuint shape, double* xyz, int capacity) {
    auto frame = lastFrame();
    const CapturedShape* c = frame->find(shape);
    if (!c) return -1;
    copyPoints(c, xyz, capacity);
    return static_cast<int>(c->world.points.size());
}

OMNISIM_API int omniSimGetShapeSegments(HLuint shape, double* xyzxyz, int capacity) {
    auto frame = lastFrame();
    const CapturedShape* c = frame->find(shape);
    if (!c) return -1;
    copySegments(c, xyzxyz, capacity);
    return static_cast<int>(c->world.segments.size());
}

// `polygon` counts from 0 up to info's polygonCount - 1. A call with null `xyz` returns the vertex
// count, to size the buffer with.
OMNISIM_API int omniSimGetShapePolygon(HLuint shape, int polygon, double* xyz, int capacity, double normal[3]) {
    auto frame = lastFrame();
    const CapturedShape* c = frame->find(shape);
    if (!c || polygon < 0 || polygon >= static_cast<int>(c->world.polygons.size())) return -1;
    const omnisim::Polygon& p = c->world.polygons[polygon];  // not wingdi.h's Polygon
    for (int i = 0; xyz && i < capacity && i < static_cast<int>(p.vertices.size()); ++i) p.vertices[i].to(xyz + 3 * i);
    if (normal) p.normal.to(normal);
    return static_cast<int>(p.vertices.size());
}

OMNISIM_API int omniSimGetEffects(OmniSimEffectInfo* effects, int capacity) {
    SimState& s = sim();
    Lock lock(s.mutex);
    int i = 0;
    for (const auto& e : s.effects) {
        // Past the capacity the loop only counts, so the result is the number of running effects.
        if (effects && i < capacity) effects[i] = effectInfo(e.first, e.second);
        ++i;
    }
    return i;
}

// Null `info` makes this a plain test of whether the effect is running.
OMNISIM_API int omniSimGetEffect(HLuint effect, OmniSimEffectInfo* info) {
    SimState& s = sim();
    Lock lock(s.mutex);
    auto it = s.effects.find(effect);
    if (it == s.effects.end()) return 0;
    if (info) *info = effectInfo(it->first, it->second);
    return 1;
}

// The force after the servo step's cap, so it can be smaller than the effects and coupling forces
// added up. It is zero after a step whose sum was not finite.
OMNISIM_API void omniSimGetOutputForce(double newtons[3]) {
    if (!newtons) return;
    SimState& s = sim();
    Lock lock(s.mutex);
    s.totalForce.to(newtons);
}

OMNISIM_API long long omniSimGetNonFiniteForceCount(void) {
    SimState& s = sim();
    Lock lock(s.mutex);
    return static_cast<long long>(s.nonFiniteForces);
}

OMNISIM_API double omniSimGetLargestForce(void) {
    SimState& s = sim();
    Lock lock(s.mutex);
    return s.largestForce;
}

// Taken before the cap, so it may exceed the force that is put out.
OMNISIM_API void omniSimGetEffectsForce(double newtons[3]) {
    if (!newtons) return;
    SimState& s = sim();
    Lock lock(s.mutex);
    s.effectsForce.to(newtons);
}

OMNISIM_API void omniSimGetCouplingForce(double newtons[3]) {
    if (!newtons) return;
    SimState& s = sim();
    Lock lock(s.mutex);
    s.couplingForce.to(newtons);
}

// About 1000 a second while the servo loop runs. Steps missed in a long stall are not made up, so
// this is no clock.
OMNISIM_API long long omniSimGetServoTicks(void) {
    SimState& s = sim();
    Lock lock(s.mutex);
    return static_cast<long long>(s.servoTicks);
}

// Returns the number of samples written, unlike the getters above that return a full count. Each
// output array may be null; `newtons` takes three doubles a sample.
OMNISIM_API int omniSimGetForceTrace(long long afterTick, long long* ticks, double* millis, double* newtons,
                                     int capacity) {
    if (capacity <= 0) return 0;
    std::vector<ForceSample> samples;
    {
        SimState& s = sim();
        Lock lock(s.mutex);
        // A negative tick is taken as 0, as the cast to unsigned would turn it into a huge one.
        // The samples are copied under the lock and handed out after it.
        samples = s.forceTrace.since(afterTick > 0 ? static_cast<uint64_t>(afterTick) : 0);
    }
    const int n = std::min(capacity, static_cast<int>(samples.size()));
    for (int i = 0; i < n; ++i) {
        if (ticks) ticks[i] = static_cast<long long>(samples[i].tick);
        if (millis) millis[i] = samples[i].millis;
        if (newtons) samples[i].force.to(newtons + 3 * i);
    }
    return n;
}

OMNISIM_API int omniSimQueueHLError(const char* hlErrorCode, HDErrorInfo info) {
    HLenum code = enumerantNamed(hlErrorCode);
    // Text that names no enumerant, an enumerant that is no error code, and HL_NO_ERROR are
    // refused with nothing queued.
    if (!code || !isErrorCode(code) || code == HL_NO_ERROR) return 0;
    raiseDevice(code, info);
    return 1;
}

OMNISIM_API void omniSimQueueHDError(HDErrorInfo info) { hdSimPushError(info); }

OMNISIM_API int omniSimPendingHLErrors(void) { return static_cast<int>(sim().errors.size()); }

// A new call replaces the earlier request, and a negative count is stored as 0.
OMNISIM_API void omniSimRaiseDeviceErrors(HDErrorInfo info, int frames) {
    SimState& s = sim();
    Lock lock(s.mutex);
    s.deviceErrors.frames = std::max(frames, 0);
    s.deviceErrors.info = info;
}

// Parses into fresh readings, so those that the text does not name return to their defaults. The
// result replaces the old readings even when an unknown part makes this return 0.
OMNISIM_API int omniSimSetReadings(const char* text) {
    if (!text) return 0;
    HlReadings r;
    const bool known = parseReadings(text, r);
    SimState& s = sim();
    Lock lock(s.mutex);
    s.readings = r;
    return known ? 1 : 0;
}

// Changes one reading and keeps the others, unlike omniSimSetReadings.
OMNISIM_API int omniSimSetReading(const char* name, const char* value) {
    if (!name || !value) return 0;
    SimState& s = sim();
    Lock lock(s.mutex);
    return setReading(s.readings, name, value) ? 1 : 0;
}

// Only sets the flag. queueEventLocked does not look at it, so events go on collecting up to the
// queues' limit.
OMNISIM_API void omniSimHoldEvents(int hold) {
    SimState& s = sim();
    Lock lock(s.mutex);
    s.eventsHeld = hold != 0;
}

}  // extern "C"
