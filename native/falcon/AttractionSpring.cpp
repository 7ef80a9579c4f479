/*
 * Moves an attraction from pulling to ended, then to idle once takeEnd collects it.
 */
#include "AttractionSpring.h"

void AttractionSpring::start(int target)
{
    target_ = target;
    state = State::pulling;
}

void AttractionSpring::noteTouched(int id)
{
    if (state == State::pulling && id == target_)
        state = State::ended;
}

void AttractionSpring::noteTargetGone()
{
    // Ending from idle would make takeEnd report a pull that never ran.
    if (state == State::pulling)
        state = State::ended;
}

bool AttractionSpring::takeEnd()
{
    if (state != State::ended)
        return false;
    state = State::idle;
    target_ = 0;
    return true;
}
