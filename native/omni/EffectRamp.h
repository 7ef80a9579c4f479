#pragma once

// How strongly a force effect runs, from 0 (off) to 1 (its full properties). A
// change of strength is spread over about rampMs of frames, so the force the hand
// holds still against never jumps: HL takes an effect's new properties at the end
// of each haptic frame, so every frame is one step of the servo loop's force.
// Frames come as fast as drawing allows; the ramp follows the time, and a slow
// frame moves it by no more than largestRampStep, so each step stays small and a
// ramp has at least 1 / largestRampStep of them.
//
// A change asked for in a frame shows from the next frame on: the frame that
// stops an effect, for instance, still gives the force it gave before.

constexpr double rampMs = 100;
constexpr double largestRampStep = 0.2;

class EffectRamp {
public:
    // Aims at `target` (0..1) from the present level, as of `nowMs`.
    void rampTo(double target, double nowMs);
    // From level 0 towards 1, as of `nowMs`.
    void restart(double nowMs);
    // The level of the frame at `nowMs`.
    double advance(double nowMs);

    double level() const { return level_; }
    bool settled() const { return level_ == target_; }

private:
    double level_ = 0;
    double target_ = 0;
    double lastMs_ = 0;
};
