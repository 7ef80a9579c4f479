#include <HAPI/HAPIHapticsDevice.h>
#include <HAPI/HAPIHapticsRenderer.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "ButtonPolls.h"

namespace HAPI {

namespace {

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A direction through the rotation and scale of m, without its translation.
Vec3 linearPart(const Matrix4& m, const Vec3& v)
{
    return Vec3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

} // namespace

HAPIHapticsDevice::HapticsDeviceRegistration::HapticsDeviceRegistration(const std::string& _name,
                                                                        CreateInstanceFunc _create,
                                                                        std::list<std::string> _libs_to_support)
    : name(_name), create_func(_create), libs_to_support(_libs_to_support)
{
    registeredDevices().push_back(*this);
}

std::list<HAPIHapticsDevice::HapticsDeviceRegistration>& HAPIHapticsDevice::registeredDevices()
{
    static std::list<HapticsDeviceRegistration> devices;
    return devices;
}

HAPIHapticsDevice::HAPIHapticsDevice()
    : thread(NULL), max_stiffness(700), device_state(UNINITIALIZED), delete_thread(false),
      haptic_rendering_callback_id(-1), haptics_renderers(1, static_cast<HAPIHapticsRenderer*>(NULL)),
      pending_clear(false), current_shapes(1), active_shapes(1), haptics_rate(0), last_button_status(0),
      rate_window_start(0), rate_window_loops(0), last_loop_time(0), force_limit(-1)
{
}

HAPIHapticsDevice::~HAPIHapticsDevice()
{
    for (HAPIHapticsRenderer* r : haptics_renderers)
        delete r;
}

void HAPIHapticsDevice::stopHapticsThread()
{
    if (thread && haptic_rendering_callback_id >= 0)
        thread->removeAsynchronousCallback(haptic_rendering_callback_id);
    haptic_rendering_callback_id = -1;
    if (thread && delete_thread) {
        delete thread;
        thread = NULL;
        delete_thread = false;
    }
}

HAPIHapticsDevice::ErrorCode HAPIHapticsDevice::initDevice(int _thread_frequency)
{
    if (device_state != UNINITIALIZED)
        return SUCCESS;
    last_error_message.clear();
    if (!initHapticsDevice(_thread_frequency))
        return FAIL;
    for (HAPIHapticsRenderer* r : haptics_renderers)
        if (r)
            r->initRenderer(this);
    if (!thread) {
        thread = new H3DUtil::HapticThread(H3DUtil::PeriodicThreadBase::HIGH_PRIORITY, _thread_frequency);
        delete_thread = true;
    }
    last_loop_time = 0;
    rate_window_start = steadySeconds();
    rate_window_loops = 0;
    device_state = INITIALIZED;
    haptic_rendering_callback_id = thread->asynchronousCallback(hapticRenderingCallback, this);
    return SUCCESS;
}

HAPIHapticsDevice::ErrorCode HAPIHapticsDevice::enableDevice()
{
    if (device_state == UNINITIALIZED)
        return NOT_INITIALIZED;
    device_state = ENABLED;
    return SUCCESS;
}

HAPIHapticsDevice::ErrorCode HAPIHapticsDevice::disableDevice()
{
    if (device_state == UNINITIALIZED)
        return NOT_INITIALIZED;
    if (device_state == ENABLED) {
        runInHapticsThread([this] {
            device_state = INITIALIZED;
            DeviceOutput zero;
            sendOutput(zero, 0);
            std::lock_guard<std::mutex> guard(device_values_lock);
            current_device_values.force = Vec3();
            current_device_values.torque = Vec3();
        });
    }
    return SUCCESS;
}

HAPIHapticsDevice::ErrorCode HAPIHapticsDevice::releaseDevice()
{
    if (device_state == UNINITIALIZED)
        return NOT_INITIALIZED;
    // The loop still runs: let it take a transfer it was handed.
    waitForTransfer();
    disableDevice();
    for (HAPIHapticsRenderer* r : haptics_renderers)
        if (r)
            r->releaseRenderer(this);
    stopHapticsThread();
    const bool released = releaseHapticsDevice();
    device_state = UNINITIALIZED;
    return released ? SUCCESS : FAIL;
}

void HAPIHapticsDevice::runInHapticsThread(const std::function<void()>& f)
{
    if (!thread) {
        f();
        return;
    }
    thread->synchronousCallback(
        [](void* data) {
            (*static_cast<const std::function<void()>*>(data))();
            return H3DUtil::PeriodicThreadBase::CALLBACK_DONE;
        },
        const_cast<std::function<void()>*>(&f));
}

void HAPIHapticsDevice::setHapticsRenderer(HAPIHapticsRenderer* r, unsigned int layer)
{
    if (layer < haptics_renderers.size() && haptics_renderers[layer] == r)
        return;
    const bool initialised = device_state != UNINITIALIZED;
    HAPIHapticsRenderer* old = layer < haptics_renderers.size() ? haptics_renderers[layer] : NULL;
    if (initialised && old)
        old->releaseRenderer(this);
    // The loop reads the renderer list, so it is changed between two loops.
    runInHapticsThread([&] {
        if (layer >= haptics_renderers.size()) {
            haptics_renderers.resize(layer + 1, NULL);
            active_shapes.resize(layer + 1);
        }
        haptics_renderers[layer] = r;
    });
    if (current_shapes.size() <= layer)
        current_shapes.resize(layer + 1);
    delete old;
    if (initialised && r)
        r->initRenderer(this);
}

HAPIHapticsRenderer* HAPIHapticsDevice::getHapticsRenderer(unsigned int layer)
{
    return layer < haptics_renderers.size() ? haptics_renderers[layer] : NULL;
}

void HAPIHapticsDevice::addEffect(HAPIForceEffect* effect, HAPITime fade_in_time)
{
    waitForTransfer();
    tmp_current_force_effects.push_back(effect);
    if (fade_in_time > Constants::epsilon)
        pending_fade_ins[effect] = fade_in_time;
}

void HAPIHapticsDevice::removeEffect(HAPIForceEffect* effect, HAPITime fade_out_time)
{
    // Hold it while it leaves the list: that may drop its last reference.
    waitForTransfer();
    H3DUtil::AutoRef<HAPIForceEffect> keep(effect);
    tmp_current_force_effects.erase(effect);
    pending_fade_ins.erase(effect);
    if (fade_out_time > Constants::epsilon)
        pending_fade_outs.push_back(std::make_pair(keep, fade_out_time));
}

void HAPIHapticsDevice::clearEffects()
{
    waitForTransfer();
    tmp_current_force_effects.clear();
    pending_fade_ins.clear();
    pending_fade_outs.clear();
    pending_clear = true;
}

void HAPIHapticsDevice::setEffects(const HapticEffectVector& effects, HAPITime switch_duration)
{
    waitForTransfer();
    HapticEffectVector old = tmp_current_force_effects;
    for (HAPIForceEffect* e : old)
        if (!effects.contains(e))
            removeEffect(e, switch_duration);
    for (HAPIForceEffect* e : effects) {
        if (!tmp_current_force_effects.contains(e)) {
            tmp_current_force_effects.push_back(e);
            if (switch_duration > Constants::epsilon)
                pending_fade_ins[e] = switch_duration;
        }
    }
}

void HAPIHapticsDevice::swapEffects(HapticEffectVector& effects, HAPITime switch_duration)
{
    waitForTransfer();
    HapticEffectVector old = tmp_current_force_effects;
    setEffects(effects, switch_duration);
    effects = old;
}

void HAPIHapticsDevice::addShape(HAPIHapticShape* shape, unsigned int layer)
{
    if (current_shapes.size() <= layer)
        current_shapes.resize(layer + 1);
    current_shapes[layer].push_back(shape);
}

void HAPIHapticsDevice::removeShape(HAPIHapticShape* shape, unsigned int layer)
{
    if (layer < current_shapes.size())
        current_shapes[layer].erase(shape);
}

void HAPIHapticsDevice::clearShapes(unsigned int layer)
{
    if (layer < current_shapes.size())
        current_shapes[layer].clear();
}

void HAPIHapticsDevice::setShapes(const HapticShapeVector& shapes, unsigned int layer)
{
    if (current_shapes.size() <= layer)
        current_shapes.resize(layer + 1);
    current_shapes[layer] = shapes;
}

const HapticShapeVector& HAPIHapticsDevice::getShapes(unsigned int layer)
{
    if (current_shapes.size() <= layer)
        current_shapes.resize(layer + 1);
    return current_shapes[layer];
}

HAPIHapticsDevice::HapticEffectVector HAPIHapticsDevice::getEffects()
{
    waitForTransfer();
    return tmp_current_force_effects;
}

void HAPIHapticsDevice::waitForTransfer()
{
    std::unique_lock<std::mutex> guard(transfer_lock);
    transfer_done.wait(guard, [this] { return !transfer_objects_active; });
}

void HAPIHapticsDevice::transferObjects()
{
    if (!thread)
        return;
    waitForTransfer();
    {
        std::lock_guard<std::mutex> guard(transfer_lock);
        transfer_objects_active = true;
    }
    for (unsigned int layer = 0; layer < haptics_renderers.size(); ++layer)
        if (haptics_renderers[layer] && layer < current_shapes.size())
            haptics_renderers[layer]->preProcessShapes(this, current_shapes[layer]);
    // Asynchronous: the loop takes the objects at the start of one of its next periods.
    thread->asynchronousCallback(transferObjectsCallback, this);
}

H3DUtil::PeriodicThreadBase::CallbackCode HAPIHapticsDevice::transferObjectsCallback(void* data)
{
    HAPIHapticsDevice* device = static_cast<HAPIHapticsDevice*>(data);
    device->takePendingObjects();
    {
        std::lock_guard<std::mutex> guard(device->transfer_lock);
        device->transfer_objects_active = false;
    }
    device->transfer_done.notify_all();
    return H3DUtil::PeriodicThreadBase::CALLBACK_DONE;
}

void HAPIHapticsDevice::mirrorActiveEffects()
{
    current_force_effects.clear();
    for (const ActiveEffect& a : active_effects)
        current_force_effects.push_back(a.effect.get());
}

double HAPIHapticsDevice::fadeLevel(const ActiveEffect& a, double now) const
{
    double level = 1;
    if (a.fade_in > Constants::epsilon)
        level = std::min(1.0, std::max(0.0, (now - a.fade_start) / a.fade_in));
    if (a.fade_out_start >= 0)
        level = a.fade_out_from * std::max(0.0, 1 - (now - a.fade_out_start) / a.fade_out);
    return level;
}

// Runs in the haptics thread; the calling thread's next edit waits for it.
void HAPIHapticsDevice::takePendingObjects()
{
    const double now = steadySeconds();
    std::vector<ActiveEffect> next;
    next.reserve(tmp_current_force_effects.size() + active_effects.size());
    for (HAPIForceEffect* e : tmp_current_force_effects) {
        auto active = std::find_if(active_effects.begin(), active_effects.end(), [e](const ActiveEffect& a) {
            return a.effect.get() == e && a.fade_out_start < 0;
        });
        if (active != active_effects.end()) {
            next.push_back(*active);
            continue;
        }
        auto fade = pending_fade_ins.find(e);
        next.push_back(ActiveEffect{H3DUtil::AutoRef<HAPIForceEffect>(e), now,
                                    fade != pending_fade_ins.end() ? fade->second : 0.0, -1, 0, 1});
    }
    if (!pending_clear) {
        for (const ActiveEffect& a : active_effects) {
            if (tmp_current_force_effects.contains(a.effect.get()))
                continue;
            if (a.fade_out_start >= 0) {
                next.push_back(a);
                continue;
            }
            for (const auto& out : pending_fade_outs) {
                if (out.first.get() == a.effect.get()) {
                    ActiveEffect fading = a;
                    fading.fade_out_from = fadeLevel(a, now);
                    fading.fade_out_start = now;
                    fading.fade_out = out.second;
                    next.push_back(fading);
                    break;
                }
            }
        }
    }
    // Effects that left both lists may be deleted here, in the haptics thread.
    active_effects.swap(next);
    mirrorActiveEffects();
    pending_fade_ins.clear();
    pending_fade_outs.clear();
    pending_clear = false;
    if (active_shapes.size() < current_shapes.size())
        active_shapes.resize(current_shapes.size());
    for (std::size_t layer = 0; layer < current_shapes.size(); ++layer)
        active_shapes[layer] = current_shapes[layer];
}

H3DUtil::PeriodicThreadBase::CallbackCode HAPIHapticsDevice::hapticRenderingCallback(void* data)
{
    static_cast<HAPIHapticsDevice*>(data)->renderOneLoop();
    return H3DUtil::PeriodicThreadBase::CALLBACK_CONTINUE;
}

void HAPIHapticsDevice::renderOneLoop()
{
    const double now = steadySeconds();
    const int frequency = thread ? thread->getThreadFrequency() : 0;
    const double nominal = frequency > 0 ? 1.0 / frequency : 1e-3;
    const HAPITime dt = last_loop_time > 0 ? now - last_loop_time : nominal;
    last_loop_time = now;

    // The effects' input is what this loop stores (or, with the device not enabled, what
    // is stored): one locked read, not a locked getter each for position, velocity and
    // orientation.
    DeviceValues values;
    if (device_state == ENABLED) {
        DeviceValues raw;
        updateDeviceValues(raw, dt);
        values = raw;
        values.position = position_calibration * raw.position;
        values.velocity = linearPart(position_calibration, raw.velocity);
        std::lock_guard<std::mutex> guard(device_values_lock);
        last_button_status = current_device_values.button_status;
        values.force = current_device_values.force;
        values.torque = current_device_values.torque;
        current_device_values = values;
        current_raw_device_values = raw;
    } else {
        std::lock_guard<std::mutex> guard(device_values_lock);
        values = current_device_values;
    }

    HAPIForceEffect::EffectInput input(nullptr, dt);
    input.position = values.position;
    input.velocity = values.velocity;
    input.orientation = values.orientation;
    input.hd = this;
    HAPIForceEffect::EffectOutput output;
    bool faded_out = false;
    for (const ActiveEffect& a : active_effects) {
        const double level = fadeLevel(a, now);
        if (a.fade_out_start >= 0 && level <= 0) {
            faded_out = true;
            continue;
        }
        output = output + a.effect->calculateForces(input) * level;
    }
    if (faded_out)
        active_effects.erase(std::remove_if(active_effects.begin(), active_effects.end(),
                                            [&](const ActiveEffect& a) {
                                                return a.fade_out_start >= 0 && fadeLevel(a, now) <= 0;
                                            }),
                             active_effects.end());
    if (faded_out)
        mirrorActiveEffects();

    for (std::size_t layer = 0; layer < haptics_renderers.size(); ++layer)
        if (haptics_renderers[layer])
            output = output + haptics_renderers[layer]->renderHapticsOneStep(this, active_shapes[layer], dt);

    if (force_limit >= 0) {
        const HAPIFloat magnitude = output.force.length();
        if (magnitude > force_limit)
            output.force = output.force * (force_limit / magnitude);
    }

    {
        std::lock_guard<std::mutex> guard(device_values_lock);
        current_device_values.force = output.force;
        current_device_values.torque = output.torque;
        // As HAPI: refreshed after every hundred loops or so, in whole loops per second.
        if (rate_window_loops > 100) {
            haptics_rate = static_cast<unsigned int>(rate_window_loops / (now - rate_window_start));
            rate_window_start = now;
            rate_window_loops = 0;
        }
        ++rate_window_loops;
    }
    if (device_state == ENABLED) {
        DeviceOutput out;
        out.force = linearPart(position_calibration_inverse, output.force);
        out.torque = output.torque;
        sendOutput(out, dt);
    }
}

void HAPIHapticsDevice::updateDeviceValues(DeviceValues& dv, HAPITime)
{
    std::lock_guard<std::mutex> guard(device_values_lock);
    dv.force = current_device_values.force;
    dv.torque = current_device_values.torque;
}

void HAPIHapticsDevice::calculateVelocity(DeviceValues& dv, HAPITime dt)
{
    Vec3 previous;
    {
        std::lock_guard<std::mutex> guard(device_values_lock);
        previous = current_raw_device_values.position;
    }
    dv.velocity = dt > 0 ? (dv.position - previous) / dt : Vec3();
}

Vec3 HAPIHapticsDevice::getPosition()
{
    std::lock_guard<std::mutex> guard(device_values_lock);
    return current_device_values.position;
}

Vec3 HAPIHapticsDevice::getRawPosition()
{
    std::lock_guard<std::mutex> guard(device_values_lock);
    return current_raw_device_values.position;
}

Vec3 HAPIHapticsDevice::getVelocity()
{
    std::lock_guard<std::mutex> guard(device_values_lock);
    return current_device_values.velocity;
}

Rotation HAPIHapticsDevice::getOrientation()
{
    std::lock_guard<std::mutex> guard(device_values_lock);
    return current_device_values.orientation;
}

Vec3 HAPIHapticsDevice::getForce()
{
    std::lock_guard<std::mutex> guard(device_values_lock);
    return current_device_values.force;
}

Vec3 HAPIHapticsDevice::getTorque()
{
    std::lock_guard<std::mutex> guard(device_values_lock);
    return current_device_values.torque;
}

HAPIHapticsDevice::DeviceValues HAPIHapticsDevice::getDeviceValues()
{
    std::lock_guard<std::mutex> guard(device_values_lock);
    return current_device_values;
}

HAPIHapticsDevice::DeviceValues HAPIHapticsDevice::getRawDeviceValues()
{
    std::lock_guard<std::mutex> guard(device_values_lock);
    return current_raw_device_values;
}

HAPIInt32 HAPIHapticsDevice::getButtonStatus()
{
    HAPIInt32 status;
    {
        std::lock_guard<std::mutex> guard(device_values_lock);
        status = current_device_values.button_status;
    }
    noteButtonPoll(this);
    return status;
}

bool HAPIHapticsDevice::getButtonStatus(unsigned int button_nr)
{
    std::lock_guard<std::mutex> guard(device_values_lock);
    return (current_device_values.button_status >> button_nr) & 1;
}

HAPIInt32 HAPIHapticsDevice::getLastButtonStatus()
{
    std::lock_guard<std::mutex> guard(device_values_lock);
    return last_button_status;
}

void HAPIHapticsDevice::setPositionCalibration(const Matrix4& m)
{
    setPositionCalibration(m, m.inverse());
}

void HAPIHapticsDevice::setPositionCalibration(const Matrix4& m, const Matrix4& m_inv)
{
    runInHapticsThread([&] {
        position_calibration = m;
        position_calibration_inverse = m_inv;
    });
}

unsigned int HAPIHapticsDevice::getHapticsRate()
{
    std::lock_guard<std::mutex> guard(device_values_lock);
    return haptics_rate;
}

} // namespace HAPI
