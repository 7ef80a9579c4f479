// The stand-in's fades and switches of effects, read loop by loop from the simulated
// Falcon's force trace: linear blends that start when the loop takes the transfer, a
// duration of 0 that switches at once, a switch that cuts a running one short, fade-outs
// that never rise above the level a fade-in reached.
#include <FalconSim/FalconSim.h>
#include <HAPI/AnyHapticsDevice.h>
#include <HAPI/HAPIForceEffect.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using HAPI::AnyHapticsDevice;
using HAPI::Vec3;
using Effects = HAPI::HAPIHapticsDevice::HapticEffectVector;

namespace {

// Push ignores its input and gives the same force in every loop, so a sample shows directly how
// much weight each effect had. The tests give each push its own axis to keep the weights apart.
struct Push : HAPI::HAPIForceEffect {
    explicit Push(const Vec3& force) : force(force) {}
    EffectOutput calculateForces(const EffectInput&) override { return EffectOutput(force); }
    Vec3 force;
};

std::vector<FalconSimForceSample> trace()
{
    // The buffer is made as large as a trace can get, then cut to the count the call returns, so
    // no unfilled samples reach the tests.
    std::vector<FalconSimForceSample> samples(FALCON_SIM_TRACE_CAPACITY);
    samples.resize(falconSimForceTrace(samples.data(), static_cast<int>(samples.size())));
    return samples;
}

// Waits until the trace covers the seconds since it was cleared.
std::vector<FalconSimForceSample> traceFor(double seconds)
{
    std::vector<FalconSimForceSample> samples = trace();
    // The span runs from the first sample to the last, so it takes at least two.
    while (samples.size() < 2 || samples.back().time - samples.front().time < seconds) {
        // If the ticks do not come in time, the trace is returned as it stands and may be shorter
        // than asked.
        if (!falconSimWaitTicks(16, 5.0))
            break;
        samples = trace();
    }
    return samples;
}

Effects only(HAPI::HAPIForceEffect* effect)
{
    Effects effects;
    effects.push_back(effect);
    return effects;
}

struct Fades : ::testing::Test {
    void SetUp() override
    {
        falconSimSetPosition(0, 0, 0);
        ASSERT_EQ(AnyHapticsDevice::SUCCESS, device.initDevice(1024));
        device.enableDevice();
    }
    void TearDown() override { device.releaseDevice(); }
    // Makes effects the active ones at once and lets a loop run with them.
    void start(const Effects& effects)
    {
        // setEffects alone changes nothing in the loop; transferObjects hands the set over. The
        // first wait sees the loop take it, the second lets two loops run with it, so the next
        // step of a test starts from a settled force.
        device.setEffects(effects, 0);
        device.transferObjects();
        ASSERT_EQ(1, falconSimWaitTransfersTaken(5.0));
        ASSERT_EQ(1, falconSimWaitTicks(2, 5.0));
    }
    AnyHapticsDevice device;
};

} // namespace

TEST_F(Fades, ASwitchBlendsLinearlyFromTheLoopThatTakesTheTransfer)
{
    start(only(new Push(Vec3(1, 0, 0))));
    device.setEffects(only(new Push(Vec3(0, 2, 0))), 0.2);
    falconSimClearForceTrace();
    ASSERT_EQ(1, falconSimWaitTicks(20, 5.0));
    for (const FalconSimForceSample& s : trace())
        EXPECT_EQ(1.0, s.force[0]) << "set, not yet transferred";

    falconSimClearForceTrace();
    device.transferObjects();
    const std::vector<FalconSimForceSample> samples = traceFor(0.3);
    // Each loop gives (1 - f) old + f new, f rising at 1 / 0.2 s from the transfer.
    std::vector<std::pair<double, double>> blending; // time, f
    double previous = 0;
    for (const FalconSimForceSample& s : samples) {
        // The new push has force 2 on y, so half of y is f and x must be the rest: y = 0.5 means f
        // = 0.25 and x = 0.75.
        const double f = s.force[1] / 2;
        EXPECT_NEAR(1 - f, s.force[0], 1e-9);
        EXPECT_GE(f, previous - 1e-12);
        previous = f;
        // Samples at exactly 0 or 1 lie before or after the blend and would flatten the slope
        // computed below.
        if (f > 0 && f < 1)
            blending.emplace_back(s.time, f);
    }
    ASSERT_GT(blending.size(), 100u);
    EXPECT_LT(blending.front().second, 0.05) << "the blend starts at the transfer";
    const double rate = (blending.back().second - blending.front().second) / (blending.back().first - blending.front().first);
    EXPECT_NEAR(5.0, rate, 0.1);
    // The trace covers 0.3 s and the blend 0.2 s, so the last loops must give the new push
    // exactly, with nothing left of the old one.
    EXPECT_EQ(2.0, samples.back().force[1]);
    EXPECT_EQ(0.0, samples.back().force[0]);
}

TEST_F(Fades, ADurationOfZeroSwitchesAtOnceAndEndsARunningBlend)
{
    // A duration of 1e-14 must act like 0.
    for (double duration : {0.0, 1e-14}) {
        start(only(new Push(Vec3(1, 0, 0))));
        // A blend of 10 s is still running when the next switch comes; if that did not end it, x
        // and y would keep a share of the force.
        device.setEffects(only(new Push(Vec3(0, 1, 0))), 10.0);
        device.transferObjects();
        ASSERT_EQ(1, falconSimWaitTransfersTaken(5.0));
        device.setEffects(only(new Push(Vec3(0, 0, 1))), duration);
        falconSimClearForceTrace();
        device.transferObjects();
        ASSERT_EQ(1, falconSimWaitTransfersTaken(5.0));
        ASSERT_EQ(1, falconSimWaitTicks(3, 5.0));
        const std::vector<FalconSimForceSample> samples = trace();
        ASSERT_FALSE(samples.empty());
        // Only the last sample is judged, as earlier ones may date from before the loop took the
        // switch.
        const FalconSimForceSample& last = samples.back();
        EXPECT_EQ(0.0, last.force[0]) << duration;
        EXPECT_EQ(0.0, last.force[1]) << duration;
        EXPECT_EQ(1.0, last.force[2]) << duration;
    }
}

TEST_F(Fades, ASwitchDuringASwitchDropsTheOldestEffectsAtOnce)
{
    start(only(new Push(Vec3(1, 0, 0))));
    device.setEffects(only(new Push(Vec3(0, 1, 0))), 0.4);
    falconSimClearForceTrace();
    device.transferObjects();
    // Used as a delay only: 0.2 s is half of the 0.4 s blend, so x and y are near 0.5 when the
    // next switch is set.
    traceFor(0.2);
    device.setEffects(only(new Push(Vec3(0, 0, 1))), 0.4);
    falconSimClearForceTrace();
    device.transferObjects();
    const std::vector<FalconSimForceSample> samples = traceFor(0.5);
    // Until the loop takes the transfer, about half of each; from then on the first push
    // is gone and the second blends into the third.
    std::size_t taken = 0;
    // The first push is the only one on x, so the first sample without x force marks the loop that
    // took the transfer.
    while (taken < samples.size() && samples[taken].force[0] > 0)
        ++taken;
    ASSERT_LT(taken, samples.size());
    // The loop may take the transfer before it records a sample, and then there is no earlier one
    // to look at.
    if (taken > 0) {
        EXPECT_GT(samples[taken - 1].force[0], 0.3);
    }
    // The second push jumps from about half to nearly full weight, as it is now the old side of a
    // new blend that has just begun.
    EXPECT_GT(samples[taken].force[1], 0.9);
    for (std::size_t i = taken; i < samples.size(); ++i) {
        EXPECT_EQ(0.0, samples[i].force[0]);
        EXPECT_NEAR(1.0, samples[i].force[1] + samples[i].force[2], 1e-9);
    }
    EXPECT_EQ(1.0, samples.back().force[2]);
}

TEST_F(Fades, AFadeOutFallsLinearlyButNeverAboveTheLevelAFadeInReached)
{
    start(Effects());
    HAPI::HAPIForceEffect* push = new Push(Vec3(1, 0, 0));
    device.addEffect(push, 0.4);
    falconSimClearForceTrace();
    device.transferObjects();
    // About 0.5 is expected after 0.2 s of a 0.4 s fade-in. The wide bounds below only make sure
    // that the fade-in is under way and not finished.
    const double reached = traceFor(0.2).back().force[0];
    ASSERT_GT(reached, 0.3);
    ASSERT_LT(reached, 0.8);
    device.removeEffect(push, 0.4);
    falconSimClearForceTrace();
    device.transferObjects();
    const std::vector<FalconSimForceSample> samples = traceFor(0.5);
    ASSERT_GT(samples.size(), 100u);
    double held = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        // Until the loop takes the removal the fade-in still rises, so 0.02 is allowed, which is 8
        // ms of a 0.4 s fade. Once the level is held, the force may only fall.
        EXPECT_LE(samples[i].force[0], samples[i - 1].force[0] + 1e-9 + (held == 0 ? 0.02 : 0));
        EXPECT_LT(samples[i].force[0], reached + 0.02);
        // Two equal samples mark the held level. With 0.5 reached, a line falling from 1 over 0.4
        // s stays above it for 0.2 s, and only then does the force drop. Without such a stretch,
        // equal zeros at the end leave held at 0 and the check after the loop fails.
        if (held == 0 && samples[i].force[0] == samples[i - 1].force[0])
            held = samples[i].force[0];
    }
    EXPECT_GT(held, 0) << "held at the level it had reached before falling";
    EXPECT_EQ(0.0, samples.back().force[0]);
}

TEST_F(Fades, ATransferOfTheSameObjectsIsNotHandedOver)
{
    start(only(new Push(Vec3(1, 0, 0))));
    const long long transfers = falconSimTransferCount();
    device.transferObjects();
    // Setting the effects already active counts as no change, even with a duration, so neither
    // transfer raises the count.
    device.setEffects(device.getEffects(), 0.1);
    device.transferObjects();
    EXPECT_EQ(transfers, falconSimTransferCount());
}
