/*
 * Reports the library version as one number, with the minor version as tenths.
 */
#include <HAPI/HAPI.h>

namespace HAPI {

double getHAPIVersion()
{
    return HAPI_MAJOR_VERSION + HAPI_MINOR_VERSION / 10.0;
}

} // namespace HAPI
