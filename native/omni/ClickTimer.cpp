#include "ClickTimer.h"

#include <chrono>

namespace {

// The epoch of elapsedMilliseconds(): when the library was loaded, as the
// C runtime's clock() starts at process start.
const std::chrono::steady_clock::time_point clockEpoch = std::chrono::steady_clock::now();

} // namespace

uint32_t elapsedMilliseconds()
{
    const auto elapsed = std::chrono::steady_clock::now() - clockEpoch;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void recordButton1Press(uint32_t& clickTime, bool& doubleClick, uint32_t now)
{
    if (clickTime == 0)
        clickTime = now;
    else if (now < clickTime + doubleClickWindowMs)
        doubleClick = true;
}

int resolveClick(uint32_t& clickTime, bool& doubleClick, bool pickUpPending, uint32_t now)
{
    if (clickTime == 0)
        return 0;
    if (doubleClick) {
        doubleClick = false;
        clickTime = 0;
        return 2;
    }
    if (now < clickTime + doubleClickWindowMs && !pickUpPending)
        return 0;
    clickTime = 0;
    return 1;
}
