/* HD device API of the Phantom Omni (simulated device). */
#ifndef HD_H
#define HD_H

#include <HD/hdExport.h>
#include <HD/hdDefines.h>
#include <HD/hdDevice.h>

#endif
