/* HL haptic rendering API of the Phantom Omni (simulated device). */
#ifndef HL_H
#define HL_H

#include <HD/hd.h>
#include <HL/hlExport.h>
#include <HL/hlTypes.h>
#include <HL/hlDefines.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Contexts */
HLAPI HHLRC HLAPIENTRY hlCreateContext(HHD hHD);
HLAPI void HLAPIENTRY hlDeleteContext(HHLRC hHLRC);
HLAPI void HLAPIENTRY hlMakeCurrent(HHLRC hHLRC);
HLAPI HHLRC HLAPIENTRY hlGetCurrentContext(void);
HLAPI HHD HLAPIENTRY hlGetCurrentDevice(void);
HLAPI void HLAPIENTRY hlContextDevice(HHD hHD);

/* Capabilities, errors, strings */
HLAPI void HLAPIENTRY hlEnable(HLenum cap);
HLAPI void HLAPIENTRY hlDisable(HLenum cap);
HLAPI HLboolean HLAPIENTRY hlIsEnabled(HLenum cap);
/* Errors wait in a queue, so one call may not empty it; repeat until the code is HL_NO_ERROR. */
HLAPI HLerror HLAPIENTRY hlGetError(void);
HLAPI const HLubyte* HLAPIENTRY hlGetString(HLenum name);

/* State queries */
HLAPI void HLAPIENTRY hlGetBooleanv(HLenum pname, HLboolean* params);
HLAPI void HLAPIENTRY hlGetIntegerv(HLenum pname, HLint* params);
HLAPI void HLAPIENTRY hlGetDoublev(HLenum pname, HLdouble* params);

/* Frames */
HLAPI void HLAPIENTRY hlBeginFrame(void);
/* The proxy is resolved here, while the GL modelview was taken at hlBeginFrame. The camera must
   therefore be set before the frame begins. */
HLAPI void HLAPIENTRY hlEndFrame(void);

/* Shapes */
HLAPI HLuint HLAPIENTRY hlGenShapes(HLsizei range);
/* Deletes a run of consecutive ids: shape 5 with range 3 covers 5, 6 and 7. */
HLAPI void HLAPIENTRY hlDeleteShapes(HLuint shape, HLsizei range);
HLAPI HLboolean HLAPIENTRY hlIsShape(HLuint shape);
HLAPI void HLAPIENTRY hlBeginShape(HLenum type, HLuint shape);
HLAPI void HLAPIENTRY hlEndShape(void);
HLAPI void HLAPIENTRY hlGetShapeBooleanv(HLuint shape, HLenum pname, HLboolean* params);
HLAPI void HLAPIENTRY hlGetShapeDoublev(HLuint shape, HLenum pname, HLdouble* params);
/* The vertex hint sizes the feedback buffer, so it must come before hlBeginShape. A shape whose
   primitives do not fit ends up without geometry. */
HLAPI void HLAPIENTRY hlHinti(HLenum target, HLint value);
HLAPI void HLAPIENTRY hlHintb(HLenum target, HLboolean value);

/* Materials and surface properties */
HLAPI void HLAPIENTRY hlMaterialf(HLenum face, HLenum pname, HLfloat param);
HLAPI void HLAPIENTRY hlGetMaterialfv(HLenum face, HLenum pname, HLfloat* params);
HLAPI void HLAPIENTRY hlTouchableFace(HLenum mode);
HLAPI void HLAPIENTRY hlTouchModel(HLenum mode);
/* The snap distance is in workspace millimetres, not world units, and is FLT_MAX until set. */
HLAPI void HLAPIENTRY hlTouchModelf(HLenum pname, HLfloat param);

/* Attribute stack */
HLAPI void HLAPIENTRY hlPushAttrib(HLbitfield mask);
/* Restores only the groups named in the matching hlPushAttrib mask; changes to other groups
   persist. Pushes and pops must balance. */
HLAPI void HLAPIENTRY hlPopAttrib(void);

/* Transforms */
HLAPI void HLAPIENTRY hlMatrixMode(HLenum mode);
/* Acts on the stack that hlMatrixMode selected, so set the mode first. */
HLAPI void HLAPIENTRY hlPushMatrix(void);
HLAPI void HLAPIENTRY hlPopMatrix(void);
HLAPI void HLAPIENTRY hlLoadIdentity(void);
/* Sixteen values in column-major order, as in OpenGL, so a translation sits in elements 12 to 14. */
HLAPI void HLAPIENTRY hlLoadMatrixd(const HLdouble* m);
HLAPI void HLAPIENTRY hlLoadMatrixf(const HLfloat* m);
HLAPI void HLAPIENTRY hlMultMatrixd(const HLdouble* m);
HLAPI void HLAPIENTRY hlMultMatrixf(const HLfloat* m);
HLAPI void HLAPIENTRY hlTranslated(HLdouble x, HLdouble y, HLdouble z);
HLAPI void HLAPIENTRY hlTranslatef(HLfloat x, HLfloat y, HLfloat z);
HLAPI void HLAPIENTRY hlRotated(HLdouble angle, HLdouble x, HLdouble y, HLdouble z);
HLAPI void HLAPIENTRY hlRotatef(HLfloat angle, HLfloat x, HLfloat y, HLfloat z);
HLAPI void HLAPIENTRY hlScaled(HLdouble x, HLdouble y, HLdouble z);
HLAPI void HLAPIENTRY hlScalef(HLfloat x, HLfloat y, HLfloat z);
HLAPI void HLAPIENTRY hlOrtho(HLdouble left, HLdouble right, HLdouble bottom, HLdouble top,
                              HLdouble zNear, HLdouble zFar);
/* The argument order differs from hlOrtho: all three lower limits come first, then the upper ones,
   whereas hlOrtho takes them in pairs. */
HLAPI void HLAPIENTRY hlWorkspace(HLdouble left, HLdouble bottom, HLdouble back,
                                  HLdouble right, HLdouble top, HLdouble front);

/* Proxy */
HLAPI void HLAPIENTRY hlProxydv(HLenum pname, const HLdouble* params);

/* Events */
HLAPI void HLAPIENTRY hlAddEventCallback(HLenum event, HLuint shapeId, HLenum thread,
                                         HLeventProc fn, void* userdata);
/* There is no userdata argument, so registrations that differ only in userdata cannot be told
   apart here. */
HLAPI void HLAPIENTRY hlRemoveEventCallback(HLenum event, HLuint shapeId, HLenum thread,
                                            HLeventProc fn);
/* Client-thread callbacks run inside this call, so it must be made regularly or queued button
   events stay undelivered. */
HLAPI void HLAPIENTRY hlCheckEvents(void);
HLAPI void HLAPIENTRY hlEventd(HLenum pname, HLdouble param);
HLAPI void HLAPIENTRY hlCacheGetBooleanv(HLcache* cache, HLenum pname, HLboolean* params);
HLAPI void HLAPIENTRY hlCacheGetDoublev(HLcache* cache, HLenum pname, HLdouble* params);

/* Force effects */
HLAPI HLuint HLAPIENTRY hlGenEffects(HLsizei range);
HLAPI void HLAPIENTRY hlDeleteEffects(HLuint effect, HLsizei range);
HLAPI HLboolean HLAPIENTRY hlIsEffect(HLuint effect);
/* The hlEffect* setters below take no effect id: they set current values that this call picks up,
   so they must come before it. */
HLAPI void HLAPIENTRY hlStartEffect(HLenum type, HLuint effect);
HLAPI void HLAPIENTRY hlStopEffect(HLuint effect);
/* Applies the current hlEffect* values to a running effect; setting them alone does not change it. */
HLAPI void HLAPIENTRY hlUpdateEffect(HLuint effect);
HLAPI void HLAPIENTRY hlTriggerEffect(HLenum type);
HLAPI void HLAPIENTRY hlEffectd(HLenum pname, HLdouble param);
HLAPI void HLAPIENTRY hlEffecti(HLenum pname, HLint param);
/* A spring's position is given in world coordinates, although the simulator reports the anchor in
   workspace millimetres. */
HLAPI void HLAPIENTRY hlEffectdv(HLenum pname, const HLdouble* params);
HLAPI void HLAPIENTRY hlEffectiv(HLenum pname, const HLint* params);
HLAPI void HLAPIENTRY hlGetEffectbv(HLuint effect, HLenum pname, HLboolean* params);
HLAPI void HLAPIENTRY hlGetEffectdv(HLuint effect, HLenum pname, HLdouble* params);
HLAPI void HLAPIENTRY hlGetEffectiv(HLuint effect, HLenum pname, HLint* params);

#ifdef __cplusplus
}
#endif

#endif
