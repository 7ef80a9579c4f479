#pragma once
#include <HAPI/HAPIForceEffect.h>
#include <HAPI/HAPIHapticShape.h>
#include <HAPI/HAPISurfaceObject.h>

#include <H3DUtil/AutoRef.h>

#include <mutex>
#include <utility>
#include <vector>

namespace HAPI {

class HAPIHapticsDevice;

/// Turns the shapes of one layer into a force, once per haptics loop.
/// A device owns its renderers (setHapticsRenderer).
class HAPI_API HAPIHapticsRenderer {
public:
    typedef H3DUtil::AutoRefVector<HAPIHapticShape> HapticShapeVector;
    typedef std::vector<std::pair<H3DUtil::AutoRef<HAPIHapticShape>, HAPISurfaceObject::ContactInfo>> Contacts;

    virtual ~HAPIHapticsRenderer() {}

    virtual void initRenderer(HAPIHapticsDevice* /*hd*/) {}
    virtual void releaseRenderer(HAPIHapticsDevice* /*hd*/) {}
    /// Called in the main thread by transferObjects with the shapes about to become active.
    virtual void preProcessShapes(HAPIHapticsDevice* /*hd*/, const HapticShapeVector& /*shapes*/) {}

    /// Called in the haptics thread every loop.
    virtual HAPIForceEffect::EffectOutput renderHapticsOneStep(HAPIHapticsDevice* hd, const HapticShapeVector& shapes,
                                                               HAPITime /*dt*/)
    {
        return renderHapticsOneStep(hd, shapes);
    }
    /// The older form without the loop time.
    virtual HAPIForceEffect::EffectOutput renderHapticsOneStep(HAPIHapticsDevice* /*hd*/,
                                                               const HapticShapeVector& /*shapes*/)
    {
        return HAPIForceEffect::EffectOutput();
    }

    /// The shapes touched in the latest loop.
    Contacts getContacts()
    {
        std::lock_guard<std::mutex> guard(contacts_lock);
        return contacts;
    }

protected:
    std::mutex contacts_lock;
    Contacts contacts;
};

} // namespace HAPI
