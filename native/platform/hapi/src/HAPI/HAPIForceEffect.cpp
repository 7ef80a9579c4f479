/*
 * Fills an effect's input from the device's current state, or with default values when the device
 * is null.
 */
#include <HAPI/HAPIForceEffect.h>
#include <HAPI/HAPIHapticsDevice.h>

namespace HAPI {

HAPIForceEffect::EffectInput::EffectInput(HAPIHapticsDevice* _hd, const TimeStamp& dt)
    : position(_hd ? _hd->getPosition() : Vec3()), velocity(_hd ? _hd->getVelocity() : Vec3()),
      orientation(_hd ? _hd->getOrientation() : Rotation()), deltaT(dt), hd(_hd)
{
}

} // namespace HAPI
