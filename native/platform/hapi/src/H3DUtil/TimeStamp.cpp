/*
 * Default construction captures the system clock as seconds since its epoch.
 */
#include <H3DUtil/TimeStamp.h>

#include <chrono>

namespace H3DUtil {

TimeStamp::TimeStamp()
    : t(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count())
{
}

} // namespace H3DUtil
