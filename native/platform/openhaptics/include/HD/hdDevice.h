/* Functions of the HD device API. */
#ifndef HD_DEVICE_H
#define HD_DEVICE_H

#include <HD/hdExport.h>
#include <HD/hdDefines.h>

#ifdef __cplusplus
extern "C" {
#endif

HDAPI HHD HDAPIENTRY hdInitDevice(HDstring configName);
HDAPI void HDAPIENTRY hdDisableDevice(HHD hHD);
/* Selects the device for the calls below that take no handle, such as hdEnable and the hdGet*
   queries, so it must precede them when several devices are open. */
HDAPI void HDAPIENTRY hdMakeCurrentDevice(HHD hHD);
HDAPI HHD HDAPIENTRY hdGetCurrentDevice(void);

HDAPI HDErrorInfo HDAPIENTRY hdGetError(void);
HDAPI HDstring HDAPIENTRY hdGetErrorString(HDerror errorCode);

HDAPI void HDAPIENTRY hdEnable(HDenum cap);
HDAPI void HDAPIENTRY hdDisable(HDenum cap);
HDAPI HDboolean HDAPIENTRY hdIsEnabled(HDenum cap);

HDAPI void HDAPIENTRY hdGetBooleanv(HDenum pname, HDboolean* params);
/* No length is passed: the caller's array must be large enough for the chosen parameter, for
   instance three elements for a position and sixteen for a transform. */
HDAPI void HDAPIENTRY hdGetIntegerv(HDenum pname, HDint* params);
HDAPI void HDAPIENTRY hdGetFloatv(HDenum pname, HDfloat* params);
HDAPI void HDAPIENTRY hdGetDoublev(HDenum pname, HDdouble* params);
HDAPI void HDAPIENTRY hdGetLongv(HDenum pname, HDlong* params);
HDAPI HDstring HDAPIENTRY hdGetString(HDenum pname);

HDAPI void HDAPIENTRY hdStartScheduler(void);
HDAPI void HDAPIENTRY hdStopScheduler(void);

#ifdef __cplusplus
}
#endif

#endif
