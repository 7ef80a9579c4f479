#pragma once
#include <cstdint>

// Button-1 timing. A first press is remembered by its time; a second press
// within the double-click window makes a double click, and a press that no
// second press follows becomes a single click once the window has passed.
// The time source is a parameter so the rule can be checked with a fake clock.

constexpr uint32_t doubleClickWindowMs = 200;

// Milliseconds of real time since the library was loaded, from a monotonic
// clock. (The C runtime's clock() counts the process's processor time on Linux,
// so the window would shrink or stretch with the load.) It reads 0 only in
// the first millisecond (and once every 49 days when it wraps), so 0 can keep
// meaning "no pending press".
uint32_t elapsedMilliseconds();

// A button-1 press at time `now`: remembered when nothing is pending; within
// the window of the pending press it makes a double click; later it is lost.
void recordButton1Press(uint32_t& clickTime, bool& doubleClick, uint32_t now);

// Resolves the pending press at time `now`: 0 nothing to handle (yet), 1 a
// single click, 2 a double click. A pending pick-up resolves a press at once,
// so the drop does not wait for the window.
int resolveClick(uint32_t& clickTime, bool& doubleClick, bool pickUpPending, uint32_t now);

// The button-1 presses of the scene, by the rule above.
class Button1Clicks {
public:
    void press(uint32_t now) { recordButton1Press(clickTime_, doubleClick_, now); }
    int resolve(bool pickUpPending, uint32_t now) { return resolveClick(clickTime_, doubleClick_, pickUpPending, now); }

private:
    uint32_t clickTime_ = 0; // milliseconds of a pending first press; 0: none
    bool doubleClick_ = false;
};
