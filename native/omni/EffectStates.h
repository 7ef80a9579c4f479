#pragma once

// The state machines of the scene's two effects that Java asks for: the
// attraction's constant pull and the pick-up's spring. A request moves the
// machine to `requested`; the haptic frame starts the effect and later stops it.

// requested: the next frame starts the pull, unless the proxy is already on the
// target; pulling: the force runs; stopping: the next frame stops it.
enum class AttractState { idle, requested, pulling, stopping };

// requested: the next frame starts the spring; holding: the spring runs and a
// click drops the element; stopping: the next frame stops the spring.
enum class PickUpState { idle, requested, holding, stopping };

// Requested or pulling: the frame steers towards the target.
constexpr bool attracting(AttractState state)
{
    return state == AttractState::requested || state == AttractState::pulling;
}

// Idle or stopping: no element is held or about to be.
constexpr bool nothingHeld(PickUpState state)
{
    return state == PickUpState::idle || state == PickUpState::stopping;
}
