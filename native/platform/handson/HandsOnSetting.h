// Whether a simulated device follows the pointer: its environment variable reads "mouse".
#pragma once

namespace handson {

// Read once per variable and process: the setting holds for the whole run.
bool requested(const char* variable);

}  // namespace handson
