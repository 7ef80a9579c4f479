/*
 * Compares an environment variable with one exact, case-sensitive word; unset gives false.
 */
#include "HandsOnSetting.h"

#include <cstdlib>
#include <cstring>

namespace handson {

bool requested(const char* variable) {
    const char* value = std::getenv(variable);
    return value && std::strcmp(value, "mouse") == 0;
}

}  // namespace handson
