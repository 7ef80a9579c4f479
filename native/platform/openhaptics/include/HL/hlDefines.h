/* Constants of the HL haptic rendering API. */
#ifndef HL_DEFINES_H
#define HL_DEFINES_H

#include <HL/hlTypes.h>

#define HL_VERSION_MAJOR_NUMBER 3
#define HL_VERSION_MINOR_NUMBER 30

#ifdef __cplusplus
extern "C" {
#endif

/* Each enumerant is an exported data symbol: usable in comparisons, not as a case label. */
#define HL_ENUMERANT(name) extern HLAPI const HLenum name;
#include <HL/hlEnumerants.inc>
#undef HL_ENUMERANT

/* The "any shape" object of events and the attribute groups of hlPushAttrib. */
extern HLAPI const HLint HL_OBJECT_ANY;
extern HLAPI const HLint HL_HINT_BIT;
extern HLAPI const HLint HL_MATERIAL_BIT;
extern HLAPI const HLint HL_TOUCH_BIT;
extern HLAPI const HLint HL_TRANSFORM_BIT;
extern HLAPI const HLint HL_EFFECT_BIT;
extern HLAPI const HLint HL_EVENTS_BIT;

#ifdef __cplusplus
}
#endif

#endif
