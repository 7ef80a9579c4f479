#pragma once
#include <HAPI/HAPIForceEffect.h>
#include <HAPI/HAPIHapticShape.h>
#include <HAPI/HAPITypes.h>

#include <H3DUtil/AutoRef.h>
#include <H3DUtil/AutoRefVector.h>
#include <H3DUtil/Threads.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace HAPI {

class HAPIHapticsRenderer;
class AnyHapticsDevice;

/// Base of every haptics device. initDevice starts a haptics thread that runs the
/// device loop: read the device, sum the active force effects, add each layer's
/// renderer output, clamp, send. Effects and shapes are edited in a pending copy
/// by the calling thread; transferObjects hands that copy to the haptics thread.
/// All add, remove and transfer calls are to come from one thread.
class HAPI_API HAPIHapticsDevice {
public:
    typedef enum { SUCCESS = 0, NOT_INITIALIZED, NOT_ENABLED, FAIL } ErrorCode;
    typedef enum { UNINITIALIZED, INITIALIZED, ENABLED } DeviceState;

    /// One reading of the device, and the last output sent to it.
    struct HAPI_API DeviceValues {
        DeviceValues() : button_status(0), user_data(NULL) {}
        Vec3 force;
        Vec3 torque;
        Vec3 position;
        Vec3 velocity;
        Rotation orientation;
        HAPIInt32 button_status;
        void* user_data;
    };

    typedef H3DUtil::AutoRefVector<HAPIHapticShape> HapticShapeVector;
    typedef H3DUtil::AutoRefVector<HAPIForceEffect> HapticEffectVector;

    typedef HAPIHapticsDevice* (*CreateInstanceFunc)();
    template <class N>
    static HAPIHapticsDevice* newInstance()
    {
        return new N;
    }
    /// A device class that AnyHapticsDevice may try; declare one as a static object.
    struct HAPI_API HapticsDeviceRegistration {
        HapticsDeviceRegistration(const std::string& _name, CreateInstanceFunc _create,
                                  std::list<std::string> _libs_to_support = std::list<std::string>());
        std::string name;
        CreateInstanceFunc create_func;
        std::list<std::string> libs_to_support;
    };
#ifndef VELTRA_VENDOR_API_ONLY
    // Stand-in only: HAPI keeps the list in a static member of its own kind.
    /// Every registered device class, in registration order.
    static std::list<HapticsDeviceRegistration>& registeredDevices();
#endif // VELTRA_VENDOR_API_ONLY

    HAPIHapticsDevice();
    /// Neither releases the device nor stops its haptics thread: call releaseDevice() first.
    virtual ~HAPIHapticsDevice();
    HAPIHapticsDevice(const HAPIHapticsDevice&) = delete;
    HAPIHapticsDevice& operator=(const HAPIHapticsDevice&) = delete;

    /// FAIL when the device cannot be initialised (see getLastErrorMsg); SUCCESS
    /// otherwise, also when already initialised.
    virtual ErrorCode initDevice(int _thread_frequency = 1024);
    /// Until enabled, no values are read and no forces sent.
    virtual ErrorCode enableDevice();
    virtual ErrorCode disableDevice();
    virtual ErrorCode releaseDevice();
    DeviceState getDeviceState() const { return device_state.load(); }
    const std::string& getLastErrorMsg() const { return last_error_message; }

    /// The device takes ownership and deletes the renderer set before on that layer.
    void setHapticsRenderer(HAPIHapticsRenderer* r, unsigned int layer = 0);
    /// Not owning; NULL when the layer has none.
    HAPIHapticsRenderer* getHapticsRenderer(unsigned int layer = 0);

    /// The device keeps a reference: allocate with new and never delete. With a fade-in
    /// time the effect's weight rises linearly from 0 to 1 over that time, from the loop
    /// that takes the transfer.
    void addEffect(HAPIForceEffect* effect, HAPITime fade_in_time = 0);
    /// With a fade-out time the effect's weight falls linearly to 0 over that time; one
    /// still fading in keeps the weight it reached until the fall comes down to it.
    void removeEffect(HAPIForceEffect* effect, HAPITime fade_out_time = 0);
    /// Removes every effect, without fading, at the next transfer.
    void clearEffects();
    /// Replaces all effects. With a switch duration, the transfer starts a linear blend:
    /// the effects active before weigh 1 - t / duration, the new ones t / duration; a
    /// switch still running when the next one starts is cut short (its old effects are
    /// dropped). A duration of 0 (up to 1e-13) switches at once and ends every fade.
    void setEffects(const HapticEffectVector& effects, HAPITime switch_duration = 0);
    /// setEffects, and effects gets the list that was pending before.
    void swapEffects(HapticEffectVector& effects, HAPITime switch_duration = 0);
    HapticEffectVector getEffects();

    void addShape(HAPIHapticShape* shape, unsigned int layer = 0);
    void removeShape(HAPIHapticShape* shape, unsigned int layer = 0);
    void clearShapes(unsigned int layer = 0);
    void setShapes(const HapticShapeVector& shapes, unsigned int layer = 0);
    const HapticShapeVector& getShapes(unsigned int layer = 0);

    /// Makes the pending effects and shapes the active ones: hands them to the haptics
    /// thread, which takes them at the start of a later loop, and returns without
    /// waiting for that. The next add, remove, clear, set or transfer waits until it
    /// has. Does nothing before initDevice, nor when the pending effects and shapes are
    /// the very ones the loop has.
    virtual void transferObjects();

    /// Calibrated values, metres and m/s, newtons.
    Vec3 getPosition();
    Vec3 getRawPosition();
    Vec3 getVelocity();
    Rotation getOrientation();
    Vec3 getForce();
    Vec3 getTorque();
    DeviceValues getDeviceValues();
    DeviceValues getRawDeviceValues();
    /// Bit i set: button i pressed.
    HAPIInt32 getButtonStatus();
    bool getButtonStatus(unsigned int button_nr);
    HAPIInt32 getLastButtonStatus();

    void setPositionCalibration(const Matrix4& m);
    void setPositionCalibration(const Matrix4& m, const Matrix4& m_inv);
    void setOrientationCalibration(const Rotation& r) { orientation_calibration = r; }
    /// A negative limit means none.
    void setForceLimit(HAPIFloat newtons) { force_limit = newtons; }
    HAPIFloat getForceLimit() const { return force_limit; }
    HAPIFloat getMaxStiffness() const { return max_stiffness; }
    /// Loops per second, measured over about 100 loops; 0 until then.
    unsigned int getHapticsRate();
    H3DUtil::PeriodicThreadBase* getThread() { return thread; }

protected:
    /// What the loop sends to the device, in newtons, device frame (for devices alone, as in HAPI).
    struct HAPI_API DeviceOutput {
        Vec3 force;
        Vec3 torque;
    };

    /// Device-specific start; leave `thread` NULL to get a haptics thread at the given rate.
    virtual bool initHapticsDevice(int _thread_frequency = 1024) = 0;
    virtual bool releaseHapticsDevice() = 0;
    /// Fills dv from the device; the base copies the last output force and torque.
    virtual void updateDeviceValues(DeviceValues& dv, HAPITime dt);
    virtual void sendOutput(DeviceOutput& dv, HAPITime dt) = 0;
    /// A finite-difference velocity from the previous position.
    void calculateVelocity(DeviceValues& dv, HAPITime dt);
    void setErrorMsg(const std::string& err) { last_error_message = err; }

    /// One loop of the device on the haptics thread; data is the device. initDevice
    /// adds it to the thread's callbacks.
    static H3DUtil::PeriodicThreadBase::CallbackCode hapticRenderingCallback(void* data);
    /// Run once by the haptics thread after transferObjects; data is the device.
    static H3DUtil::PeriodicThreadBase::CallbackCode transferObjectsCallback(void* data);

    H3DUtil::PeriodicThreadBase* thread;
    std::string last_error_message;
    HAPIFloat max_stiffness;
    /// The effects of the haptics loop (haptics thread), and the pending ones that the
    /// next transfer makes active (the calling thread).
    HapticEffectVector current_force_effects;
    HapticEffectVector tmp_current_force_effects;

private:
    friend class AnyHapticsDevice;

    // The weight of an effect added or removed with a fade, as HAPI computes it: the time
    // since the transfer over the fade time, rising for an added effect; for a removed one
    // falling from 1, but never above the weight it had reached while still fading in.
    struct PhaseInOut {
        HAPITime duration;
        HAPITime start_time;
        bool phase_in;
        bool set_max_fraction;
        HAPIFloat max_fraction;
        // Not clamped: above 1 once faded in, below 0 once faded out.
        HAPIFloat getFraction(HAPITime now);
    };
    typedef std::map<unsigned int, PhaseInOut> IndexTimeMap;

    void renderOneLoop();
    // The sum of the effects for one loop, with the fades and the switch of effects.
    HAPIForceEffect::EffectOutput sumEffects(const HAPIForceEffect::EffectInput& input, double now);
    // Waits until the haptics thread has taken the objects of the latest transfer.
    void waitForTransfer();
    // True when the pending effects or shapes differ from the haptics thread's.
    bool haveObjectsChanged();
    void takePendingObjects();
    // Runs f in the haptics thread and waits for it; runs it here when there is no thread.
    void runInHapticsThread(const std::function<void()>& f);
    // Ends the loop and deletes a thread made by initDevice; safe to call twice.
    void stopHapticsThread();

    std::atomic<DeviceState> device_state;
    bool delete_thread;
    int haptic_rendering_callback_id;

    std::vector<HAPIHapticsRenderer*> haptics_renderers;

    // Pending edits (calling thread): effects added since the last transfer (their index in
    // tmp_current_force_effects and fade-in time), effects removed with their fade-out
    // time, and a switch of the whole list asked for by setEffects, swapEffects or
    // clearEffects, with its duration.
    std::vector<std::pair<unsigned int, HAPITime>> added_effects_indices;
    std::vector<std::pair<H3DUtil::AutoRef<HAPIForceEffect>, HAPITime>> force_effects_to_remove;
    bool tmp_switching_effects;
    HAPITime tmp_switch_effects_duration;
    // Haptics thread: the effects faded out (after a switch, or removed with a fade), the
    // fades of current_force_effects and last_force_effects by index, and the switch.
    HapticEffectVector last_force_effects;
    IndexTimeMap current_add_rem_effect_map;
    IndexTimeMap last_add_rem_effect_map;
    bool switching_effects;
    HAPITime switch_effects_duration;
    HAPITime last_force_effect_change;
    std::vector<HapticShapeVector> current_shapes;
    std::vector<HapticShapeVector> active_shapes;

    std::mutex device_values_lock;
    DeviceValues current_device_values;
    DeviceValues current_raw_device_values;
    unsigned int haptics_rate;
    HAPIInt32 last_button_status; // of the loop before the latest
    double rate_window_start;
    unsigned int rate_window_loops;
    double last_loop_time;

    Matrix4 position_calibration;
    Matrix4 position_calibration_inverse;
    Rotation orientation_calibration;
    HAPIFloat force_limit;

    std::mutex transfer_lock;
    std::condition_variable transfer_done;
    bool transfer_objects_active = false;
};

} // namespace HAPI
