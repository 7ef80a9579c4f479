/* Types and constants of the HD device API. */
#ifndef HD_DEFINES_H
#define HD_DEFINES_H

#include <stddef.h>

typedef unsigned int HHD;
/* Error codes, enumerants and handles are all plain unsigned int, so the compiler does not notice
   when one is passed for another. */
typedef unsigned int HDerror;
typedef unsigned int HDenum;
typedef unsigned int HDuint;
typedef int HDint;
/* The width follows the platform: 32 bits on Windows, 64 on 64-bit Linux. Buffers for hdGetLongv
   must be declared with this type, not with a fixed-width one. */
typedef long HDlong;
/* One byte wide, so a mask such as 0x100 stored here becomes 0; compare with 0 first. */
typedef unsigned char HDboolean;
typedef float HDfloat;
typedef double HDdouble;
typedef const char* HDstring;

#define HD_TRUE  1
#define HD_FALSE 0

/* Passed to hdInitDevice to open the configured default device. */
#define HD_DEFAULT_DEVICE NULL
/* Zero is not the failure value, so a handle must be compared with this constant rather than
   tested for truth. */
#define HD_INVALID_HANDLE 0xFFFFFFFF

typedef struct {
    HDerror errorCode;      /* one of the HD_ codes below */
    int internalErrorCode;  /* raw code of the device or driver */
    HHD hHD;                /* the device current when the error happened */
} HDErrorInfo;

/* Takes the struct itself, not a pointer. The parentheses let the argument be an assignment, which
   stores the error and tests it in one expression. */
#define HD_DEVICE_ERROR(info) ((info).errorCode != HD_SUCCESS)

/* Error codes */
#define HD_SUCCESS                  0x0000
/* Codes are values, not bits: 0x0101 | 0x0102 is 0x0103, another error. Compare them with ==. */
#define HD_INVALID_ENUM             0x0100
#define HD_INVALID_VALUE            0x0101
#define HD_INVALID_OPERATION        0x0102
#define HD_INVALID_INPUT_TYPE       0x0103
#define HD_BAD_HANDLE               0x0104
#define HD_WARM_MOTORS              0x0200
#define HD_EXCEEDED_MAX_FORCE       0x0201
#define HD_EXCEEDED_MAX_FORCE_IMPULSE 0x0202
#define HD_EXCEEDED_MAX_VELOCITY    0x0203
#define HD_FORCE_ERROR              0x0204
#define HD_DEVICE_FAULT             0x0300
#define HD_DEVICE_ALREADY_INITIATED 0x0301
#define HD_COMM_ERROR               0x0302
#define HD_COMM_CONFIG_ERROR        0x0303
#define HD_TIMER_ERROR              0x0304
#define HD_ILLEGAL_BEGIN            0x0400
#define HD_ILLEGAL_END              0x0401
#define HD_FRAME_ERROR              0x0402
#define HD_INVALID_PRIORITY         0x0500
#define HD_SCHEDULER_FULL           0x0501
#define HD_INVALID_LICENSE          0x0600

/* Capabilities for hdEnable / hdDisable / hdIsEnabled */
#define HD_FORCE_OUTPUT             0x4000
/* Capabilities cannot be combined with | either: 0x4001 | 0x4002 gives 0x4003, a different
   capability. Each needs its own hdEnable call. */
#define HD_MAX_FORCE_CLAMPING       0x4001
#define HD_FORCE_RAMPING            0x4002
#define HD_SOFTWARE_FORCE_LIMIT     0x4003

/* Parameters for the hdGet* queries */
#define HD_CURRENT_BUTTONS          0x2000
#define HD_CURRENT_SAFETY_SWITCH    0x2001
#define HD_CURRENT_INKWELL_SWITCH   0x2002
#define HD_CURRENT_POSITION         0x2050
#define HD_CURRENT_VELOCITY         0x2051
#define HD_CURRENT_TRANSFORM        0x2052
#define HD_CURRENT_FORCE            0x2700
#define HD_LAST_BUTTONS             0x2200
#define HD_LAST_POSITION            0x2250
#define HD_HARDWARE_REVISION        0x2500
#define HD_VERSION                  0x2501
#define HD_DEVICE_MODEL_TYPE        0x2502
#define HD_DEVICE_DRIVER_VERSION    0x2503
#define HD_DEVICE_VENDOR            0x2504
#define HD_DEVICE_SERIAL_NUMBER     0x2505
#define HD_MAX_WORKSPACE_DIMENSIONS    0x2550
#define HD_USABLE_WORKSPACE_DIMENSIONS 0x2551
#define HD_INPUT_DOF                0x2553
#define HD_OUTPUT_DOF               0x2554
#define HD_CALIBRATION_STYLE        0x2555
#define HD_UPDATE_RATE              0x2600
#define HD_INSTANTANEOUS_UPDATE_RATE 0x2601
#define HD_NOMINAL_MAX_STIFFNESS    0x2602
/* Out of numeric order: 0x2609 stands before 0x2603, so check the whole group before assigning a
   new number. */
#define HD_NOMINAL_MAX_DAMPING      0x2609
#define HD_NOMINAL_MAX_FORCE        0x2603
#define HD_NOMINAL_MAX_CONTINUOUS_FORCE 0x2604
#define HD_MOTOR_TEMPERATURE        0x2605
#define HD_SOFTWARE_VELOCITY_LIMIT  0x2606
#define HD_SOFTWARE_FORCE_IMPULSE_LIMIT 0x2607
#define HD_FORCE_RAMPING_RATE       0x2608

/* Bits of HD_CURRENT_BUTTONS */
#define HD_DEVICE_BUTTON_1 (1 << 0)
/* Buttons are separate bits, so 1 and 3 held together read as 5; test each with &. */
#define HD_DEVICE_BUTTON_2 (1 << 1)
#define HD_DEVICE_BUTTON_3 (1 << 2)
#define HD_DEVICE_BUTTON_4 (1 << 3)

#endif
