#include <FalconSim/FalconSim.h>
#include <HAPI/AnyHapticsDevice.h>
#include <HAPI/GodObjectRenderer.h>
#include <HAPI/HapticLineSet.h>
#include <HAPI/HapticPointSet.h>
#include <HAPI/HapticShapeConstraint.h>
#include <HAPI/HapticSpring.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <limits>
#include <cstdlib>
#include <thread>

using HAPI::AnyHapticsDevice;
using HAPI::Vec3;
using HAPI::Collision::LineSegment;

namespace {

// Long enough for the loop to have run twice after a change, on a loaded machine too.
void settle()
{
    // One tick more than the two wanted, since the first may already be under way when the change
    // is made. A failed ASSERT here leaves only this helper, so the calling test goes on and its
    // later comparisons may fail too.
    ASSERT_EQ(1, falconSimWaitTicks(3, 5.0));
}

Vec3 outputForce()
{
    double f[3];
    falconSimOutputForce(f);
    return Vec3(f[0], f[1], f[2]);
}

void expectNear(const Vec3& expected, const Vec3& actual, double tolerance = 1e-9)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Counts its own life cycle for the ownership test. The deletion counter lives in the test, so it
// can be read after the renderer is gone, while initialised and released may be read only as long
// as the renderer exists. The overrides do not call the base class.
struct CountingRenderer : HAPI::GodObjectRenderer {
    explicit CountingRenderer(int* deleted) : deleted(deleted) {}
    ~CountingRenderer() override { ++*deleted; }
    void initRenderer(HAPI::HAPIHapticsDevice*) override { ++initialised; }
    void releaseRenderer(HAPI::HAPIHapticsDevice*) override { ++released; }
    int* deleted;
    int initialised = 0;
    int released = 0;
};

// At namespace scope because the shape takes a plain function as its clean-up, which has no test
// object to write to. A test that reads it must set it to zero first.
int shapesCleanedUp = 0;
void countCleanUp(void*)
{
    ++shapesCleanedUp;
}

// A started, enabled device with a god-object renderer, released at the end.
struct RunningFalcon : ::testing::Test {
    void SetUp() override
    {
        // Position and buttons are reset before the loop starts, so no tick sees the values an
        // earlier test left. If the ASSERT below fails, GoogleTest skips the test body but still
        // calls TearDown().
        falconSimSetPosition(0, 0, 0);
        falconSimSetButtons(0);
        device.setHapticsRenderer(new HAPI::GodObjectRenderer());
        ASSERT_EQ(AnyHapticsDevice::SUCCESS, device.initDevice(1024));
        device.enableDevice();
        settle();
    }
    // Stops the loop before the device member is destroyed.
    void TearDown() override { device.releaseDevice(); }
    AnyHapticsDevice device;
};

} // namespace

TEST(SimulatedFalcon, AbsentWhenTheEnvironmentSaysSo)
{
    setenv("VELTRA_SIM_FALCON", "absent", 1);
    AnyHapticsDevice device;
    EXPECT_EQ(AnyHapticsDevice::FAIL, device.initDevice(1024));
    unsetenv("VELTRA_SIM_FALCON");
    // HAPI's own words, whatever the device said.
    EXPECT_EQ("Could not init any haptics device. Make sure one is connected properly. ", device.getLastErrorMsg());
    EXPECT_EQ(AnyHapticsDevice::UNINITIALIZED, device.getDeviceState());
    EXPECT_EQ(nullptr, device.getActualHapticsDevice());
    EXPECT_EQ(0, falconSimIsRunning());
    EXPECT_EQ(AnyHapticsDevice::NOT_INITIALIZED, device.releaseDevice());
    EXPECT_EQ(-1, falconSimActiveEffects(nullptr, 0));
}

TEST(SimulatedFalcon, InitStartsTheLoopAndReleaseStopsIt)
{
    AnyHapticsDevice device;
    EXPECT_EQ(AnyHapticsDevice::NOT_INITIALIZED, device.enableDevice());
    EXPECT_EQ(nullptr, device.getHapticsRenderer(0)); // no renderer by default
    ASSERT_EQ(AnyHapticsDevice::SUCCESS, device.initDevice(1024));
    EXPECT_EQ(AnyHapticsDevice::SUCCESS, device.initDevice(1024)); // already initialised
    EXPECT_NE(nullptr, device.getActualHapticsDevice());
    EXPECT_EQ(1, falconSimIsRunning());
    EXPECT_EQ(1024, device.getThread()->getThreadFrequency());
    EXPECT_EQ(1, falconSimWaitTicks(5, 5.0));
    EXPECT_EQ(AnyHapticsDevice::SUCCESS, device.releaseDevice());
    EXPECT_EQ(0, falconSimIsRunning());
    // At 1024 ticks a second a loop still running would add about 20 ticks during the 20 ms sleep,
    // so an unchanged count shows that it has stopped.
    const long long ticks = falconSimTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ticks, falconSimTickCount());
    EXPECT_EQ(AnyHapticsDevice::NOT_INITIALIZED, device.releaseDevice());
}

TEST(SimulatedFalcon, TheDeviceOwnsItsRenderers)
{
    int deleted = 0;
    {
        // The inner scope destroys the device before the last check, so that the deletion done by
        // its destructor is counted.
        AnyHapticsDevice device;
        CountingRenderer* first = new CountingRenderer(&deleted);
        CountingRenderer* second = new CountingRenderer(&deleted);
        device.setHapticsRenderer(first, 0);
        ASSERT_EQ(AnyHapticsDevice::SUCCESS, device.initDevice(1024));
        // A renderer set before initDevice() is initialised by that call, whereas the second one,
        // set on a running device, is initialised by the time setHapticsRenderer() returns.
        EXPECT_EQ(1, first->initialised);
        device.setHapticsRenderer(second, 0); // releases and deletes the first
        EXPECT_EQ(1, deleted);
        EXPECT_EQ(1, second->initialised);
        EXPECT_EQ(second, device.getHapticsRenderer(0));
        settle();
        device.releaseDevice();
        // Releasing the device does not delete the renderer, so it can still be read here; it dies
        // with the device.
        EXPECT_EQ(1, second->released);
    }
    EXPECT_EQ(2, deleted); // the device deleted the second
}

TEST(SimulatedFalcon, ProxyStartsAtTheSentinelThenTrailsTheDevice)
{
    AnyHapticsDevice device;
    HAPI::GodObjectRenderer* renderer = new HAPI::GodObjectRenderer();
    device.setHapticsRenderer(renderer);
    expectNear(Vec3(-200, -200, -202), renderer->getProxyPosition());
    falconSimSetPosition(0.01, -0.02, 0.003);
    ASSERT_EQ(AnyHapticsDevice::SUCCESS, device.initDevice(1024));
    settle();
    // Not enabled yet: the device is not read, and the proxy is where it reports.
    expectNear(Vec3(0, 0, 0), device.getPosition());
    expectNear(Vec3(0, 0, 0), renderer->getProxyPosition());
    device.enableDevice();
    settle();
    expectNear(Vec3(0.01, -0.02, 0.003), device.getPosition());
    // With no shape in the way the proxy goes 5 % of the rest of the way each loop:
    // from 22.6 mm off, within 0.1 mm only after more than a hundred loops.
    const long long enabledAt = falconSimTickCount();
    EXPECT_GT((renderer->getProxyPosition() - device.getPosition()).length(), 0.001);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((renderer->getProxyPosition() - device.getPosition()).length() > 1e-4 &&
           std::chrono::steady_clock::now() < deadline)
        falconSimWaitTicks(1, 1.0);
    EXPECT_LE((renderer->getProxyPosition() - device.getPosition()).length(), 1e-4);
    EXPECT_GE(falconSimTickCount() - enabledAt, 95);
    double proxy[3];
    ASSERT_EQ(1, falconSimProxyPosition(proxy));
    expectNear(renderer->getProxyPosition(), Vec3(proxy[0], proxy[1], proxy[2]), 1e-4);
    device.releaseDevice();
    EXPECT_EQ(0, falconSimProxyPosition(proxy));
}

TEST_F(RunningFalcon, PositionsAreClampedToTheWorkspace)
{
    // Each axis is clamped by itself: 1 becomes 0.05 and -1 becomes -0.05, while 0.02 is within
    // range and passes unchanged.
    falconSimSetPosition(1, -1, 0.02);
    settle();
    expectNear(Vec3(0.05, -0.05, 0.02), device.getPosition());
}

TEST_F(RunningFalcon, ButtonsAndFramesAreReported)
{
    // The buttons form a bit mask: 4 | 1 = 5 has bits 0 and 2 set and bit 1 clear, which the
    // indexed calls below check one at a time.
    falconSimSetButtons(4 | 1);
    settle();
    // Read right before the poll, since the check after it wants exactly one frame more.
    const long long frames = falconSimFrameCount();
    EXPECT_EQ(5, device.getButtonStatus());
    EXPECT_EQ(frames + 1, falconSimFrameCount()); // a poll from outside the loop is a frame
    EXPECT_TRUE(device.getButtonStatus(0u));
    EXPECT_FALSE(device.getButtonStatus(1u));
    EXPECT_TRUE(device.getButtonStatus(2u));
    falconSimSetButtons(8);
    settle();
    EXPECT_EQ(8, device.getButtonStatus());
}

TEST_F(RunningFalcon, EffectsActOnlyAfterTransferAndSum)
{
    falconSimSetPosition(0.01, 0.02, 0);
    // These counters keep running, so the checks below look at the increase and not at the total.
    const long long transfers = falconSimTransferCount();
    const long long adds = falconSimAddEffectCount();
    shapesCleanedUp = 0;
    // The segment lies on the x axis, so its nearest point to the device at (0.01, 0.02, 0) is
    // (0.01, 0, 0), the anchor expected below.
    std::vector<LineSegment> lines{LineSegment(Vec3(-0.05, 0, 0), Vec3(0.05, 0, 0))};
    device.addEffect(new HAPI::HapticShapeConstraint(
        new HAPI::HapticLineSet(lines, nullptr, HAPI::Collision::FRONT_AND_BACK, nullptr, -1, countCleanUp), 100.0));
    device.addEffect(new HAPI::HapticSpring(Vec3(0.02, 0.02, 0), 200.0), 0.0);
    settle();
    expectNear(Vec3(), outputForce()); // pending only
    EXPECT_EQ(0, falconSimActiveEffects(nullptr, 0));

    device.transferObjects();
    settle();
    // Constraint: 100 * ((0.01, 0, 0) - p); spring: 200 * ((0.02, 0.02, 0) - p).
    expectNear(Vec3(2, -2, 0), outputForce());
    // The constraint gives (0, -2, 0) and the spring (2, 0, 0), so the sum differs from either
    // part and a missing effect would show.
    expectNear(Vec3(2, -2, 0), device.getForce());
    EXPECT_EQ(transfers + 1, falconSimTransferCount());
    EXPECT_EQ(adds + 2, falconSimAddEffectCount());

    FalconSimEffect effects[4];
    // The return value is the number of active effects, not the room in the array, and the entries
    // come in the order in which the effects were added. Passing nullptr and 0, as above, asks for
    // the number alone.
    ASSERT_EQ(2, falconSimActiveEffects(effects, 4));
    EXPECT_EQ(FALCON_SIM_EFFECT_LINE_SET_CONSTRAINT, effects[0].type);
    EXPECT_EQ(100.0, effects[0].springConstant);
    EXPECT_EQ(1, effects[0].shapeSize);
    EXPECT_NEAR(0.01, effects[0].anchor[0], 1e-12);
    EXPECT_NEAR(0.0, effects[0].anchor[1], 1e-12);
    EXPECT_EQ(FALCON_SIM_EFFECT_SPRING, effects[1].type);
    EXPECT_EQ(200.0, effects[1].springConstant);
    EXPECT_NEAR(0.02, effects[1].anchor[1], 1e-12);

    // Clearing is pending just as adding is: the loop goes on with the old effects until
    // transferObjects().
    device.clearEffects();
    settle();
    expectNear(Vec3(2, -2, 0), outputForce()); // still active until the next transfer
    device.transferObjects();
    settle();
    expectNear(Vec3(), outputForce());
    EXPECT_EQ(0, falconSimActiveEffects(effects, 4));
    EXPECT_EQ(1, shapesCleanedUp); // the device dropped the last reference
}

namespace {

// Holds the haptics loop inside its force sum from the first call until released.
struct HoldingEffect : HAPI::HAPIForceEffect {
    EffectOutput calculateForces(const EffectInput&) override
    {
        std::unique_lock<std::mutex> guard(lock);
        entered = true;
        changed.notify_all();
        changed.wait(guard, [this] { return released; });
        return EffectOutput();
    }
    void awaitEntered()
    {
        std::unique_lock<std::mutex> guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(5), [this] { return entered; }));
    }
    void release()
    {
        std::lock_guard<std::mutex> guard(lock);
        released = true;
        changed.notify_all();
    }
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
};

} // namespace

// As HAPI's: transferObjects hands the objects over and returns, even while the loop is
// busy; the loop takes them at a later period, and the next edit waits for that.
TEST_F(RunningFalcon, TransferReturnsBeforeTheLoopTakesTheObjects)
{
    H3DUtil::AutoRef<HoldingEffect> holder(new HoldingEffect);
    device.addEffect(holder.get());
    device.transferObjects();
    holder->awaitEntered();
    // The loop is held now. A transfer that waited for it would never return.
    device.addEffect(new HAPI::HapticSpring(Vec3(0.02, 0, 0), 200.0));
    auto transfer = std::async(std::launch::async, [this] { device.transferObjects(); });
    const bool returned = transfer.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // The next edit waits until the held loop has taken the spring.
    std::atomic<bool> cleared{false};
    auto clear = std::async(std::launch::async, [&] {
        device.clearEffects();
        cleared = true;
    });
    holder->release();
    transfer.wait();
    clear.wait();
    EXPECT_TRUE(returned);
    EXPECT_TRUE(cleared);
    settle();
    FalconSimEffect effects[4];
    EXPECT_EQ(2, falconSimActiveEffects(effects, 4)); // the clear is still pending
    device.transferObjects();
    settle();
    EXPECT_EQ(0, falconSimActiveEffects(effects, 4));
}

TEST_F(RunningFalcon, AnEmptyPointSetPullsTowardsTheOrigin)
{
    falconSimSetPosition(0.01, 0, 0);
    device.addEffect(new HAPI::HapticShapeConstraint(
        new HAPI::HapticPointSet(std::vector<HAPI::Collision::Point>(), nullptr), 20.0));
    device.transferObjects();
    settle();
    // With no points to choose from, the anchor is the origin: 20 * ((0, 0, 0) - (0.01, 0, 0)) =
    // (-0.2, 0, 0).
    expectNear(Vec3(-0.2, 0, 0), outputForce());
}

TEST_F(RunningFalcon, ForceLimitClampsTheMagnitude)
{
    falconSimSetPosition(0, 0, 0);
    device.setForceLimit(1.0);
    device.addEffect(new HAPI::HapticSpring(Vec3(0.03, 0.04, 0), 200.0)); // 10 N unclamped
    device.transferObjects();
    settle();
    // The spring gives 200 * (0.03, 0.04, 0) = (6, 8, 0), of length 10. Scaling all axes by 1 / 10
    // brings the length to the limit and keeps the direction, which clamping each axis to 1 would
    // not.
    expectNear(Vec3(0.6, 0.8, 0), outputForce());
}

TEST_F(RunningFalcon, FadeInRampsTheEffectUp)
{
    falconSimSetPosition(0, 0, 0);
    device.addEffect(new HAPI::HapticSpring(Vec3(0.01, 0, 0), 100.0), 0.4); // 1 N at full strength
    // Taken before the transfer, so the time measured below is never shorter than the time since
    // the transfer. Under 200 ms is then less than half of the 0.4 s ramp, and the force must be
    // below 0.5.
    const auto transferred = std::chrono::steady_clock::now();
    device.transferObjects();
    settle();
    const double early = outputForce().x;
    // Less than half way through the ramp, unless a busy machine held this thread up.
    if (std::chrono::steady_clock::now() - transferred < std::chrono::milliseconds(200)) {
        EXPECT_LT(early, 0.5);
    }
    EXPECT_GT(early, 0);
    // Longer than the whole 0.4 s ramp, so the effect is at full strength whatever time has gone
    // by before.
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    settle();
    EXPECT_NEAR(1.0, outputForce().x, 1e-9);
}

TEST_F(RunningFalcon, MeasuredRateIsPacedByTheRequestedFrequency)
{
    // The rate is measured over whole seconds, so it is 0 until the first one has passed.
    // How close it comes to 1024 depends on the machine's load: falcon_loop_bench prints it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The deadline ends the wait if no rate ever appears; the check for a rate above 0 then fails
    // instead of the test hanging.
    while (device.getHapticsRate() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double rate = device.getHapticsRate();
    EXPECT_GT(rate, 0);
    // The 2 % margin allows up to 1044.48 ticks a second. There is no lower bound other than 0,
    // because a loaded machine may fall well short.
    EXPECT_LE(rate, 1024 * 1.02) << "a paced loop never runs faster than it was asked to";
    EXPECT_EQ(rate, falconSimHapticsRate());
    FalconSimLoopStats stats;
    falconSimLoopStats(&stats);
    EXPECT_GT(stats.periods, 0);
    EXPECT_NEAR(1.0 / 1024, stats.nominalPeriod, 1e-12);
}

// A custom effect whose force the test sets: what the application hands the device.
struct FixedForce : HAPI::HAPIForceEffect {
    explicit FixedForce(const Vec3& force) : force(force) {}
    // The input is ignored, so the force does not depend on where the device is.
    EffectOutput calculateForces(const EffectInput&) override { return EffectOutput(force); }
    Vec3 force;
};

TEST_F(RunningFalcon, TheMotorsGiveAtMostTheirMaximumAndNothingForAForceThatIsNotANumber)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each row holds the force an effect hands over, the force expected at the motors, and whether
    // the former is finite. (0, 30, -40) has length 50, so the factor FALCON_SIM_MAX_FORCE / 50
    // brings it to the maximum with its direction kept. One bad component is enough to drop the
    // whole force, as the row with 1 in x and infinity in y shows.
    const struct {
        Vec3 handed;
        Vec3 given;
        bool finite;
    } rows[] = {
        {Vec3(3, -4, 0), Vec3(3, -4, 0), true},
        {Vec3(0, 30, -40), Vec3(0, 30, -40) * (FALCON_SIM_MAX_FORCE / 50), true},
        {Vec3(1e30, 0, 0), Vec3(FALCON_SIM_MAX_FORCE, 0, 0), true},
        {Vec3(nan, 0, 0), Vec3(), false},
        {Vec3(1, inf, 0), Vec3(), false},
        {Vec3(0, 0, -inf), Vec3(), false},
    };
    for (const auto& row : rows) {
        const long long nonFinite = falconSimNonFiniteForceCount();
        // Clearing and adding take effect together at the one transfer, so the new force replaces
        // that of the row before.
        device.clearEffects();
        device.addEffect(new FixedForce(row.handed));
        device.transferObjects();
        settle();
        expectNear(row.given, outputForce());
        if (row.finite) {
            EXPECT_EQ(nonFinite, falconSimNonFiniteForceCount());
            // The largest force is noted before the motors' maximum cuts it, so the 1e30 row must
            // appear there in full. It is a running maximum and may already be larger, hence no
            // test for equality.
            EXPECT_GE(falconSimLargestForce(), row.handed.length());
        } else {
            // Only an increase is required, since the loop may hand over the same bad force on
            // several ticks before this is read.
            EXPECT_LT(nonFinite, falconSimNonFiniteForceCount());
        }
    }
}

TEST_F(RunningFalcon, TheForceLimitCutsTheSumBeforeTheDevice)
{
    device.setForceLimit(2);
    device.addEffect(new FixedForce(Vec3(0, 6, 8)));
    device.transferObjects();
    settle();
    // The force has length 10 and the limit is 2, so it is scaled by 0.2 to (0, 1.2, 1.6).
    expectNear(Vec3(0, 1.2, 1.6), outputForce());
}
