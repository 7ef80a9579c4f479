#pragma once

// Java's request to pull the hand towards an element, by haptic id: the rebuild it
// asks for places a spring towards the element. The pull ends when the hand touches
// the target or a rebuild finds no element with its id, and the next frame's requests
// clear it, with a rebuild that takes the spring away.
class AttractionSpring {
public:
    // Pulls towards `target` from the next rebuild on, in place of any earlier target.
    void start(int target);
    // True while a spring is to pull towards target().
    bool pulling() const { return state == State::pulling; }
    // True when there is no attraction at all, not even one that ended.
    bool idle() const { return state == State::idle; }
    int target() const { return target_; }

    // The hand touched the element with haptic id `id`: the pull ends if it is the target.
    void noteTouched(int id);
    // A rebuild found no element with the target's id: the pull ends.
    void noteTargetGone();
    // Clears an attraction that ended; true when there was one, and a rebuild is due.
    bool takeEnd();

private:
    // ended: the target was reached or has gone; the spring stays until the
    // next frame's requests clear it.
    enum class State { idle, pulling, ended };
    State state = State::idle;
    int target_ = 0;
};
