/*
 * Runs the haptics loop of a device. The application edits its own lists of effects and shapes;
 * transferObjects() hands them to the haptics thread, which copies them into the lists the loop
 * reads. Each loop reads the enabled device, sums the effects with their fades, adds the
 * renderers' forces, limits and stores the result and sends it out. The lists need no lock in the
 * loop because changes to its copies are run in its own thread, while the stored device values are
 * shared under device_values_lock. initDevice() comes first, then enableDevice(), and
 * releaseDevice() ends it.
 */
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
    // The list keeps a copy, so the registration object itself need not outlive this call.
    registeredDevices().push_back(*this);
}

std::list<HAPIHapticsDevice::HapticsDeviceRegistration>& HAPIHapticsDevice::registeredDevices()
{
    // Built at first use, so registrations made by static objects in other source files find it
    // ready whatever order they are constructed in.
    static std::list<HapticsDeviceRegistration> devices;
    return devices;
}

// Starts with one layer and no renderer in it. A negative force_limit means no limit, and a
// callback id of -1 means that no loop is registered.
HAPIHapticsDevice::HAPIHapticsDevice()
    : thread(NULL), max_stiffness(700), device_state(UNINITIALIZED), delete_thread(false),
      haptic_rendering_callback_id(-1), haptics_renderers(1, static_cast<HAPIHapticsRenderer*>(NULL)),
      tmp_switching_effects(false), tmp_switch_effects_duration(0), switching_effects(false),
      switch_effects_duration(0), last_force_effect_change(0), current_shapes(1), active_shapes(1), haptics_rate(0),
      last_button_status(0),
      rate_window_start(0), rate_window_loops(0), last_loop_time(0), force_limit(-1)
{
}

HAPIHapticsDevice::~HAPIHapticsDevice()
{
    // The device owns its renderers. The loop is not stopped here, and its callback holds a
    // pointer to this device, so releaseDevice() has to come before destruction.
    for (HAPIHapticsRenderer* r : haptics_renderers)
        delete r;
}

void HAPIHapticsDevice::stopHapticsThread()
{
    // The callback is taken off first, because a thread lent by the device goes on running and
    // must no longer enter this object. Only a thread made by initDevice() is deleted below.
    if (thread && haptic_rendering_callback_id >= 0)
        thread->removeAsynchronousCallback(haptic_rendering_callback_id);
    haptic_rendering_callback_id = -1;
    if (thread && delete_thread) {
        delete thread;
        thread = NULL;
        delete_thread = false;
    }
}

// A second call on an initialised device succeeds without doing anything, so its frequency is
// ignored. The callback is registered last: the thread may run it at once, and by then the state,
// the renderers and the counters have to be set.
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
    // Zero tells the first loop that there is no earlier one to measure from, so it uses the
    // nominal period as its time step.
    last_loop_time = 0;
    rate_window_start = steadySeconds();
    rate_window_loops = 0;
    device_state = INITIALIZED;
    haptic_rendering_callback_id = thread->asynchronousCallback(hapticRenderingCallback, this);
    return SUCCESS;
}

// The loop has been running since initDevice(), but with the state at INITIALIZED it neither reads
// the device nor sends to it.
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
        // Done in the haptics thread so that it falls between two loops. From the calling thread,
        // a loop already under way could send its force after this output and leave the device
        // pushing.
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
    // The loop has to end before the device is released: AnyHapticsDevice destroys its inner
    // device there and drops the pointer to the thread that device lent, through which the
    // callback is removed. The state goes back to UNINITIALIZED even when the release reports
    // failure.
    stopHapticsThread();
    const bool released = releaseHapticsDevice();
    device_state = UNINITIALIZED;
    return released ? SUCCESS : FAIL;
}

// Waits until f has run, which is why f and the locals it captures can be passed by address.
// Without a thread f runs here and now. Don't call it with device_values_lock held: the loop takes
// that lock, so the two threads would wait for each other.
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
    // Setting the renderer already in place must stop here, or it would be deleted below as the
    // old one while still in the list.
    if (layer < haptics_renderers.size() && haptics_renderers[layer] == r)
        return;
    const bool initialised = device_state != UNINITIALIZED;
    HAPIHapticsRenderer* old = layer < haptics_renderers.size() ? haptics_renderers[layer] : NULL;
    if (initialised && old)
        old->releaseRenderer(this);
    // The loop reads the renderer list, so it is changed between two loops.
    runInHapticsThread([&] {
        // Both lists grow together because the loop uses a renderer's layer number to index
        // active_shapes without checking its size.
        if (layer >= haptics_renderers.size()) {
            haptics_renderers.resize(layer + 1, NULL);
            active_shapes.resize(layer + 1);
        }
        haptics_renderers[layer] = r;
    });
    if (current_shapes.size() <= layer)
        current_shapes.resize(layer + 1);
    // Only now is the old renderer out of the loop's reach. The device has taken ownership of the
    // new one in the same way.
    delete old;
    if (initialised && r)
        r->initRenderer(this);
}

HAPIHapticsRenderer* HAPIHapticsDevice::getHapticsRenderer(unsigned int layer)
{
    return layer < haptics_renderers.size() ? haptics_renderers[layer] : NULL;
}

// The loop doesn't see the effect until transferObjects(). The wait keeps this edit from meeting
// the haptics thread while that reads the same lists. What is noted is the effect's place in the
// application's list, with its fade time.
void HAPIHapticsDevice::addEffect(HAPIForceEffect* effect, HAPITime fade_in_time)
{
    waitForTransfer();
    tmp_current_force_effects.push_back(effect);
    added_effects_indices.push_back(
        std::make_pair(static_cast<unsigned int>(tmp_current_force_effects.size() - 1), fade_in_time));
}

void HAPIHapticsDevice::removeEffect(HAPIForceEffect* effect, HAPITime fade_out_time)
{
    // Hold it while it leaves the list: that may drop its last reference.
    waitForTransfer();
    H3DUtil::AutoRef<HAPIForceEffect> keep(effect);
    unsigned int index = 0;
    while (index < tmp_current_force_effects.size() && tmp_current_force_effects[index] != effect)
        ++index;
    if (index < tmp_current_force_effects.size()) {
        // The reference kept here lets the loop go on playing the effect while it fades out, after
        // the application's list has dropped it.
        force_effects_to_remove.push_back(std::make_pair(keep, fade_out_time));
        // An effect added since the last transfer leaves the additions; those after it move up.
        for (auto added = added_effects_indices.begin(); added != added_effects_indices.end(); ++added) {
            // With A and B playing and C and D added at 2 and 3, removing C drops its entry and
            // moves D's from 3 to 2, its place once C is gone.
            if (added->first == index) {
                added_effects_indices.erase(added);
                for (auto& later : added_effects_indices)
                    if (later.first > index)
                        --later.first;
                break;
            }
        }
    }
    tmp_current_force_effects.erase(effect);
}

void HAPIHapticsDevice::clearEffects()
{
    waitForTransfer();
    tmp_current_force_effects.clear();
    // A switch of no length: the loop takes the whole list as it then stands and drops the old one
    // at once. Additions and removals noted earlier are already reflected in that list, so they
    // are cleared.
    tmp_switching_effects = true;
    tmp_switch_effects_duration = 0;
    force_effects_to_remove.clear();
    added_effects_indices.clear();
}

void HAPIHapticsDevice::setEffects(const HapticEffectVector& effects, HAPITime switch_duration)
{
    waitForTransfer();
    // The old list fades out as a whole while this one fades in over switch_duration. Effects
    // added before the transfer become part of the new list, and their own fades multiply with the
    // switch.
    tmp_current_force_effects = effects;
    tmp_switch_effects_duration = switch_duration;
    tmp_switching_effects = true;
    force_effects_to_remove.clear();
    added_effects_indices.clear();
}

void HAPIHapticsDevice::swapEffects(HapticEffectVector& effects, HAPITime switch_duration)
{
    waitForTransfer();
    // As setEffects(), but without copying: the caller gets the application's previous list back
    // in its own vector.
    tmp_current_force_effects.swap(effects);
    tmp_switch_effects_duration = switch_duration;
    tmp_switching_effects = true;
    force_effects_to_remove.clear();
    added_effects_indices.clear();
}

// Layers are made as they are asked for. Shapes in a layer without a renderer are kept and
// transferred, but add no force.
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
    // Asking for a layer that doesn't exist makes an empty one, which by itself counts as a change
    // at the next transferObjects().
    if (current_shapes.size() <= layer)
        current_shapes.resize(layer + 1);
    return current_shapes[layer];
}

// A copy of the application's list, so it includes effects that the loop has not taken yet.
HAPIHapticsDevice::HapticEffectVector HAPIHapticsDevice::getEffects()
{
    waitForTransfer();
    return tmp_current_force_effects;
}

// Only the haptics thread clears the flag, so waiting in that thread while a transfer is pending
// would never end.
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
    if (!haveObjectsChanged())
        return;
    {
        std::lock_guard<std::mutex> guard(transfer_lock);
        // Set before the callback is queued. The other way round, the loop could finish and clear
        // the flag first, and the next edit would then wait for a transfer that is already over.
        transfer_objects_active = true;
    }
    // The renderers prepare the shapes in the calling thread, before the loop gets to see them.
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
        // Changed under the lock so that a waiter can't test the old value and go to sleep just
        // after the notification. It comes after the lists are taken, since clearing it lets the
        // application edit them again.
        std::lock_guard<std::mutex> guard(device->transfer_lock);
        device->transfer_objects_active = false;
    }
    device->transfer_done.notify_all();
    return H3DUtil::PeriodicThreadBase::CALLBACK_DONE;
}

// The loop does not change current_force_effects or active_shapes, and no transfer is
// running (the caller waited for it), so they can be read here.
bool HAPIHapticsDevice::haveObjectsChanged()
{
    if (tmp_current_force_effects.size() != current_force_effects.size())
        return true;
    // Entries are compared place by place, so the same effects in another order count as a change.
    for (std::size_t i = 0; i < tmp_current_force_effects.size(); ++i)
        if (tmp_current_force_effects[i] != current_force_effects[i])
            return true;
    if (current_shapes.size() != active_shapes.size())
        return true;
    for (std::size_t layer = 0; layer < current_shapes.size(); ++layer) {
        if (current_shapes[layer].size() != active_shapes[layer].size())
            return true;
        for (std::size_t i = 0; i < current_shapes[layer].size(); ++i)
            if (current_shapes[layer][i] != active_shapes[layer][i])
                return true;
    }
    return false;
}

// Deliberately not held to 0 to 1: the callers read above 1 as a finished fade-in and below 0 as a
// finished fade-out. An effect removed while fading in keeps the weight it had reached as a
// ceiling: removed at 0.3 with a fade-out of 1 s, it stays at 0.3 until 0.7 s, then falls to 0.
// The duration is above zero because shorter fades get no entry.
HAPIFloat HAPIHapticsDevice::PhaseInOut::getFraction(HAPITime now)
{
    const HAPIFloat fraction = (now - start_time) / duration;
    if (phase_in) {
        set_max_fraction = true;
        max_fraction = fraction;
        return fraction;
    }
    const HAPIFloat falling = 1 - fraction;
    return set_max_fraction && falling > max_fraction ? max_fraction : falling;
}

// Runs in the haptics thread; the calling thread's next edit waits for it. The fades and
// the switch start now, when the loop takes the transfer.
void HAPIHapticsDevice::takePendingObjects()
{
    const double now = steadySeconds();
    bool list_taken = false;
    if (tmp_switching_effects) {
        if (tmp_switch_effects_duration > Constants::epsilon) {
            // The playing list and its fades become the outgoing ones, so an effect halfway
            // through its fade-in carries on from there while the switch takes it out. What was
            // still going out from before is dropped.
            last_add_rem_effect_map.clear();
            last_add_rem_effect_map.swap(current_add_rem_effect_map);
            last_force_effects.swap(current_force_effects);
            switch_effects_duration = tmp_switch_effects_duration;
            last_force_effect_change = now;
            switching_effects = true;
        } else {
            last_force_effects.clear();
            current_add_rem_effect_map.clear();
            last_add_rem_effect_map.clear();
            switching_effects = false;
        }
        tmp_switching_effects = false;
        // Effects that left every list may be deleted here, in the haptics thread.
        current_force_effects = tmp_current_force_effects;
        list_taken = true;
    }
    for (const auto& added : added_effects_indices) {
        // After a switch the index already fits, since the whole list was copied. Otherwise the
        // effect goes at the end of the loop's list: with A and B playing, A removed and C added,
        // C has index 1 in the application's list but lands at 2 here, and A's removal below moves
        // its fade to 1.
        unsigned int index = added.first;
        if (!list_taken) {
            current_force_effects.push_back(tmp_current_force_effects[index]);
            index = static_cast<unsigned int>(current_force_effects.size() - 1);
        }
        if (added.second > Constants::epsilon)
            current_add_rem_effect_map[index] = PhaseInOut{added.second, now, true, false, 0};
    }
    added_effects_indices.clear();
    for (const auto& removed : force_effects_to_remove) {
        HAPIForceEffect* effect = removed.first.get();
        unsigned int index = 0;
        while (index < current_force_effects.size() && current_force_effects[index] != effect)
            ++index;
        // Not in the loop's list, for instance because it was added and removed between two
        // transfers, so there is nothing to fade out.
        if (index == current_force_effects.size())
            continue;
        if (removed.second > Constants::epsilon) {
            PhaseInOut fade_out{removed.second, now, false, false, 0};
            auto fading_in = current_add_rem_effect_map.find(index);
            if (fading_in != current_add_rem_effect_map.end()) {
                fade_out.set_max_fraction = true;
                fade_out.max_fraction = fading_in->second.max_fraction;
                current_add_rem_effect_map.erase(fading_in);
            }
            // The fade is filed under the place the effect is about to take in the outgoing list,
            // so it has to be stored before the push.
            last_add_rem_effect_map[static_cast<unsigned int>(last_force_effects.size())] = fade_out;
            last_force_effects.push_back(effect);
        }
        if (!list_taken)
            current_force_effects.erase(effect);
        // The fades of the effects after it follow it down the list.
        IndexTimeMap shifted;
        for (const auto& fade : current_add_rem_effect_map)
            shifted[fade.first > index ? fade.first - 1 : fade.first] = fade.second;
        current_add_rem_effect_map.swap(shifted);
    }
    force_effects_to_remove.clear();
    if (active_shapes.size() < current_shapes.size())
        active_shapes.resize(current_shapes.size());
    // Copied rather than swapped, because the application goes on editing its own lists from where
    // they stand.
    for (std::size_t layer = 0; layer < current_shapes.size(); ++layer)
        active_shapes[layer] = current_shapes[layer];
}

HAPIForceEffect::EffectOutput HAPIHapticsDevice::sumEffects(const HAPIForceEffect::EffectInput& input, double now)
{
    HAPIForceEffect::EffectOutput output;
    // With no switch and no fade every effect counts in full, and the bookkeeping below can be
    // skipped.
    if (!switching_effects && current_add_rem_effect_map.empty() && last_add_rem_effect_map.empty()) {
        for (HAPIForceEffect* e : current_force_effects)
            output = output + e->calculateForces(input);
        return output;
    }
    // The effects fading out, each by its own fade; those done leave the list.
    bool faded_out = false;
    for (unsigned int i = 0; i < last_force_effects.size(); ++i) {
        auto fade = last_add_rem_effect_map.find(i);
        HAPIFloat weight = 1;
        if (fade != last_add_rem_effect_map.end()) {
            // The cap is for fade-ins that a switch moved to this list: they can run past 1 while
            // the switch is still going.
            weight = std::min<HAPIFloat>(1, fade->second.getFraction(now));
            if (weight < 0) {
                faded_out = true;
                continue;
            }
        }
        output = output + last_force_effects[i]->calculateForces(input) * weight;
    }
    if (faded_out) {
        // The list and the map are rebuilt together because the fades are keyed by position: when
        // B of A, B and C is done, C moves from 2 to 1 and its fade must go with it.
        HapticEffectVector still_fading;
        IndexTimeMap still_fading_map;
        for (unsigned int i = 0; i < last_force_effects.size(); ++i) {
            auto fade = last_add_rem_effect_map.find(i);
            if (fade != last_add_rem_effect_map.end()) {
                if (fade->second.getFraction(now) < 0)
                    continue;
                still_fading_map[static_cast<unsigned int>(still_fading.size())] = fade->second;
            }
            still_fading.push_back(last_force_effects[i]);
        }
        last_force_effects.swap(still_fading);
        last_add_rem_effect_map.swap(still_fading_map);
    }
    // The switch: the old list weighs 1 - fraction, the new one fraction.
    HAPIFloat fraction = 1;
    if (switching_effects) {
        // Half a second into a switch of 2 s the fraction is 0.25, so the old list counts for 0.75
        // and the new one for 0.25. An effect of the new list that is 0.4 of the way through its
        // own fade-in then weighs 0.25 * 0.4 = 0.1.
        fraction = (now - last_force_effect_change) / switch_effects_duration;
        if (fraction > 1) {
            // Holding the fraction at 1 also cancels what the old list added above, as the output
            // is multiplied by 0 in this last loop of the switch.
            fraction = 1;
            last_force_effects.clear();
            last_add_rem_effect_map.clear();
            switching_effects = false;
        }
        output = output * (1 - fraction);
    }
    for (unsigned int i = 0; i < current_force_effects.size(); ++i) {
        HAPIForceEffect* e = current_force_effects[i];
        HAPIFloat weight = fraction;
        auto fade = current_add_rem_effect_map.find(i);
        if (fade != current_add_rem_effect_map.end()) {
            HAPIFloat fade_in = fade->second.getFraction(now);
            if (fade_in > 1) {
                fade_in = 1;
                current_add_rem_effect_map.erase(fade);
            }
            weight *= fade_in;
        }
        output = output + e->calculateForces(input) * weight;
    }
    return output;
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
    // The measured time since the last loop, not the asked period, so velocities and effects stay
    // right when the thread wakes late.
    const HAPITime dt = last_loop_time > 0 ? now - last_loop_time : nominal;
    last_loop_time = now;

    // The effects' input is what this loop stores (or, with the device not enabled, what
    // is stored): one locked read, not a locked getter each for position, velocity and
    // orientation.
    DeviceValues values;
    if (device_state == ENABLED) {
        DeviceValues raw;
        // Called without device_values_lock, which the base version and calculateVelocity() take
        // themselves; the mutex can't be locked twice by one thread.
        updateDeviceValues(raw, dt);
        values = raw;
        values.position = position_calibration * raw.position;
        // A velocity takes the calibration's rotation and scale but not its offset, which moves
        // positions only.
        values.velocity = linearPart(position_calibration, raw.velocity);
        std::lock_guard<std::mutex> guard(device_values_lock);
        last_button_status = current_device_values.button_status;
        // The force and torque of the previous loop stay readable until this loop has worked out
        // its own.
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
    HAPIForceEffect::EffectOutput output = sumEffects(input, now);

    for (std::size_t layer = 0; layer < haptics_renderers.size(); ++layer)
        if (haptics_renderers[layer])
            output = output + haptics_renderers[layer]->renderHapticsOneStep(this, active_shapes[layer], dt);

    if (force_limit >= 0) {
        // Shortened without turning: (0,6,8) has length 10, so a limit of 5 makes it (0,3,4). A
        // limit of 0 gives no force, and a zero force never reaches the division. Torque is not
        // limited.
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
        // Back from calibrated space to the device's own axes, scale included: a calibration that
        // doubles positions halves the force sent. The limit above applies to the force before
        // this step.
        out.force = linearPart(position_calibration_inverse, output.force);
        out.torque = output.torque;
        sendOutput(out, dt);
    }
}

// Fills in only the last stored force and torque; position, orientation and buttons are left to
// the device classes that override it.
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
        // The raw position still belongs to the previous loop, because renderOneLoop() stores the
        // new one only after updateDeviceValues() returns. A move of 0.002 in 0.001 s gives a
        // velocity of 2.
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

// One locked copy, so the values belong together. Separate calls to the single getters may
// straddle a loop.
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
    // Reported after the lock is released, so that it can't hold up the loop. The overload for a
    // single button does not report a poll.
    noteButtonPoll(this);
    return status;
}

bool HAPIHapticsDevice::getButtonStatus(unsigned int button_nr)
{
    std::lock_guard<std::mutex> guard(device_values_lock);
    // One bit for each button: a status of 5 means that buttons 0 and 2 are down.
    return (current_device_values.button_status >> button_nr) & 1;
}

HAPIInt32 HAPIHapticsDevice::getLastButtonStatus()
{
    std::lock_guard<std::mutex> guard(device_values_lock);
    // The status from the loop before the latest one read, not from the application's last call.
    return last_button_status;
}

void HAPIHapticsDevice::setPositionCalibration(const Matrix4& m)
{
    setPositionCalibration(m, m.inverse());
}

void HAPIHapticsDevice::setPositionCalibration(const Matrix4& m, const Matrix4& m_inv)
{
    // Both matrices change between two loops, so no loop reads the position with one calibration
    // and sends the force with the other. The caller has to pass a true inverse, as it isn't
    // checked.
    runInHapticsThread([&] {
        position_calibration = m;
        position_calibration_inverse = m_inv;
    });
}

// Stays 0 until the first hundred or so loops have been counted.
unsigned int HAPIHapticsDevice::getHapticsRate()
{
    std::lock_guard<std::mutex> guard(device_values_lock);
    return haptics_rate;
}

} // namespace HAPI
