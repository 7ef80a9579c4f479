// Resolution of the proxy (god object) against the shapes of a frame, all in device
// workspace millimetres.
//
// Constraint shapes capture the proxy when the device comes within their snap distance and
// hold it on their nearest point until the device is pulled farther than the snap distance
// from it. Where several constraints are within reach, points win over segments and
// segments over polygons (a node where an edge ends takes the proxy from the edge); among
// equals the nearest wins. A holder keeps the proxy until released, unless a constraint of
// a better kind comes within reach.
//
// Contact shapes (polygons) stop the proxy on their touchable side: the proxy moves from
// where it was towards the device and halts where it would cross a touchable face from that
// face's side, then slides along it. A face whose material has popthrough lets the proxy
// through once the device pushes hard enough into it.
#pragma once

#include <vector>

#include "HlReadings.h"
#include "ShapeModel.h"

namespace omnisim {

struct ResolverSettings {
    double touchTolerance = 0.01;   // mm: a shape is touched while the proxy lies this close
    double surfaceOffset = 1e-4;    // mm: a blocked proxy rests this far on the touchable side
    double maxStiffness = 1.0;      // N/mm at material stiffness 1 (popthrough force)
    double maxForce = 3.3;          // N at popthrough 1
    // Which constraint within reach holds the proxy. ByKind: as described above. Holder:
    // the holder keeps the proxy until the device leaves its snap distance, whatever else
    // is within reach (a free proxy is still captured by kind). Nearest: the nearest
    // within reach, whatever its kind.
    ConstraintChoice constraintChoice = ConstraintChoice::ByKind;
    // Whether the material's friction acts along a held constraint (see heldWithFriction).
    bool constraintFriction = false;
};

struct ProxyInput {
    Vec3 device;                   // workspace mm
    bool hasPrevious = false;      // false in the first frame: the proxy starts at the device
    Vec3 previousProxy;
    bool hasHolder = false;        // a constraint held the proxy after the previous frame
    unsigned holder = 0;
};

struct ResolvedProxy {
    Vec3 proxy;                    // workspace mm
    bool constrained = false;
    unsigned holder = 0;           // the constraint holding the proxy, when constrained
    std::vector<unsigned> touched; // touched shapes, the one holding or stopping the proxy first
    Vec3 touchNormal;              // unit, workspace axes; zero when touching nothing
    double penetration = 0;        // mm the device lies behind the surface stopping the proxy
};

ResolvedProxy resolveProxy(const std::vector<const CapturedShape*>& shapes, const ProxyInput& in,
                           const ResolverSettings& settings = ResolverSettings());

// The lists a resolution works with. The servo loop resolves the proxy a thousand times a
// second and keeps one of these, so that its steps reuse the storage instead of allocating;
// each list grows to the most it held in one resolution.
struct ResolverScratch {
    // The best-ranked feature of a constraint shape within its snap distance of the device.
    struct ConstraintReach {
        const CapturedShape* shape = nullptr;
        PrimitiveKind kind = PrimitiveKind::None;
        Vec3 point;
        double distance = 0;
    };
    struct FaceSide {
        const CapturedShape* shape;
        const Polygon* polygon;
        Vec3 normal;  // the touchable side's outward normal
        const Material* material;
    };
    // A constraint the proxy lies on, other than the holder.
    struct Touch {
        unsigned id;
        PrimitiveKind kind;
    };

    std::vector<ConstraintReach> reach;
    std::vector<FaceSide> sides;
    std::vector<const FaceSide*> active, blocking;
    std::vector<Touch> others;
};

// The same into `out`, whose touched list keeps its storage.
void resolveProxy(const std::vector<const CapturedShape*>& shapes, const ProxyInput& in,
                  const ResolverSettings& settings, ResolverScratch& scratch, ResolvedProxy& out);

}  // namespace omnisim
