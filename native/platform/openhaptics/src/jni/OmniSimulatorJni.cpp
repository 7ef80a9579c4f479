// JNI natives of veltra.sim.OmniSimulator over the simulator's C control interface.
// No global references are kept and nothing is cached: every call stands alone, so the
// natives may be called from any Java thread.
#include <HL/hl.h>
#include <OmniSim/OmniSim.h>
#include <jni.h>

#include <vector>

namespace {

// A new double[] with the values, or null with an OutOfMemoryError pending.
jdoubleArray doubles(JNIEnv* env, const double* values, jsize n) {
    // An allocation failure comes back as null with the exception still pending, so a native can
    // return it directly and Java sees the error. A length of 0 gives an empty array and skips the
    // copy, since the data pointer of an empty vector may be null.
    jdoubleArray a = env->NewDoubleArray(n);
    if (a && n > 0) env->SetDoubleArrayRegion(a, 0, n, values);
    return a;
}

// Adapter for the getters that fill three doubles. The zeros mean a getter that writes nothing
// still gives Java a defined {0, 0, 0}.
jdoubleArray vec3(JNIEnv* env, void (*read)(double*)) {
    double v[3] = {0, 0, 0};
    read(v);
    return doubles(env, v, 3);
}

// All of a set the control interface hands out as (buffer, capacity) -> count. The set may
// grow between the count and the copy: copy again until it fits.
template <typename T>
std::vector<T> readAll(int (*read)(T*, int)) {
    // The first call passes no buffer and only asks for the count. If that says 3 and the next
    // call answers 5, the three copied items are dropped, the buffer grows to 5 and the read is
    // repeated.
    std::vector<T> v;
    int n = read(nullptr, 0);
    for (;;) {
        v.resize(static_cast<size_t>(n));
        int now = read(v.data(), n);
        // A set that shrank in between also ends the loop: with room for 5 and an answer of 4, the
        // vector is cut to 4 so that no stale or default element reaches the caller.
        if (now <= n) {
            v.resize(static_cast<size_t>(now));
            return v;
        }
        n = now;
    }
}

// A new int[] with the values, or null with an OutOfMemoryError pending.
jintArray ints(JNIEnv* env, const std::vector<jint>& values) {
    // The copy goes straight from the vector's storage, which works because jint is the element
    // type; callers with unsigned ids convert them first.
    const jsize n = static_cast<jsize>(values.size());
    jintArray a = env->NewIntArray(n);
    if (a && n > 0) env->SetIntArrayRegion(a, 0, n, values.data());
    return a;
}

// Java has no unsigned int, so ids keep their bits but may turn negative: 0x80000000, where
// SimState starts numbering triggered effects, would arrive as -2147483648. Natives that take an
// id cast it back to HLuint, which restores the original value.
jintArray ids(JNIEnv* env, int (*read)(HLuint*, int)) {
    const std::vector<HLuint> v = readAll(read);
    return ints(env, std::vector<jint>(v.begin(), v.end()));
}

// These codes put enums into an array of doubles for Java, so their values are a contract with the
// Java reader. Anything other than HL_CONSTRAINT counts as 0.
double touchModelCode(HLenum m) { return m == HL_CONSTRAINT ? 1 : 0; }
// Front is the fallback 0, back is 1 and both faces are 2.
double faceCode(HLenum f) { return f == HL_BACK ? 1 : f == HL_FRONT_AND_BACK ? 2 : 0; }

// Types are numbered from 1 in the order tested; 0 covers every other type, so a newly added
// effect type reads as 0 until it gets its own line here and in Java.
double effectTypeCode(HLenum t) {
    if (t == HL_EFFECT_SPRING) return 1;
    if (t == HL_EFFECT_VISCOUS) return 2;
    if (t == HL_EFFECT_FRICTION) return 3;
    if (t == HL_EFFECT_CALLBACK) return 4;
    return 0;
}

// Always adds five values in this order. shapeData calls it twice, and every later index in its
// layout depends on that number.
void appendMaterial(std::vector<double>& d, const OmniSimMaterial& m) {
    d.insert(d.end(), {m.stiffness, m.damping, m.staticFriction, m.dynamicFriction, m.popthrough});
}

// The initialiser is positional, so the arguments must follow the field order of HDErrorInfo:
// error code, internal code, device handle.
HDErrorInfo errorInfo(jint code, jint internal, jint handle) {
    return HDErrorInfo{static_cast<HDerror>(code), static_cast<int>(internal), static_cast<HHD>(handle)};
}

// HL's event names are variables, not constants: compared one by one.
jint eventCode(HLenum event) {
    // Because these are variables they cannot be case labels of a switch. The position in this
    // list plus one is the code Java gets, so HL_EVENT_MOTION gives 3; reordering the list changes
    // the codes, and an event not listed gives 0.
    const HLenum names[] = {HL_EVENT_TOUCH,       HL_EVENT_UNTOUCH,     HL_EVENT_MOTION,      HL_EVENT_1BUTTONDOWN,
                            HL_EVENT_1BUTTONUP,   HL_EVENT_2BUTTONDOWN, HL_EVENT_2BUTTONUP};
    for (jint i = 0; i < 7; ++i)
        if (event == names[i]) return i + 1;
    return 0;
}

// The Java hook of hlCheckEvents: a global reference to an OmniSimulator.EventCheck, set and
// cleared under the simulator's hook lock, which also covers every call of it.
struct JavaEventCheck {
    // The VM pointer is kept rather than a JNIEnv, because an env belongs to one thread while the
    // callback may run on another than the one that set the hook.
    JavaVM* vm = nullptr;
    jobject hook = nullptr;
    jmethodID check = nullptr;
};
JavaEventCheck javaEventCheck;

// Turns the events into two parallel int arrays, where entry i of both describes event i, and
// passes them to the Java hook on the thread that runs the check.
void callJavaEventCheck(int delivered, const OmniSimEvent* events, int count, void*) {
    JNIEnv* env = nullptr;
    if (!javaEventCheck.vm || javaEventCheck.vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK)
        return;  // not a Java thread: nothing to call
    std::vector<jint> codes, objects;
    for (int i = 0; i < count; ++i) {
        codes.push_back(eventCode(events[i].event));
        objects.push_back(static_cast<jint>(events[i].object));
    }
    // Each array is made only if the previous step succeeded: after a failed allocation an
    // exception is pending, and JNI does not allow creating objects or calling methods until it is
    // cleared. The hook is then skipped and the check below clears the error.
    jintArray codeArray = ints(env, codes);
    jintArray objectArray = codeArray ? ints(env, objects) : nullptr;
    if (objectArray)
        env->CallVoidMethod(javaEventCheck.hook, javaEventCheck.check, delivered ? JNI_TRUE : JNI_FALSE, codeArray,
                            objectArray);
    // The application's frame goes on: an exception of the test's hook is shown, not thrown into it.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    // Local references would otherwise live until the thread returns to Java, so a long-running
    // native that checks events repeatedly would pile them up.
    if (objectArray) env->DeleteLocalRef(objectArray);
    if (codeArray) env->DeleteLocalRef(codeArray);
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_veltra_sim_OmniSimulator_setEventCheckHook(JNIEnv* env, jclass, jobject hook) {
    // Clear first: the replaced hook's last call has returned when this returns.
    omniSimSetEventCheckHook(nullptr, nullptr);
    // The global reference may go only now that the callback is unregistered. Setting the field to
    // null afterwards keeps the early returns below from leaving a reference that the next call
    // would delete again.
    if (javaEventCheck.hook) env->DeleteGlobalRef(javaEventCheck.hook);
    javaEventCheck.hook = nullptr;
    if (!hook) return;
    jclass type = env->GetObjectClass(hook);
    // The signature stands for a boolean and two int arrays, returning void. The lookup comes
    // before the global reference is made, so a failed lookup leaves nothing to release.
    javaEventCheck.check = env->GetMethodID(type, "check", "(Z[I[I)V");
    env->DeleteLocalRef(type);
    if (!javaEventCheck.check) return;  // NoSuchMethodError pending
    env->GetJavaVM(&javaEventCheck.vm);
    // The argument is a local reference that ends with this native. The global one keeps the hook
    // alive, and with it the class that the method id belongs to.
    javaEventCheck.hook = env->NewGlobalRef(hook);
    // Registered last, so the callback cannot run before the VM, method id and reference are all
    // set.
    omniSimSetEventCheckHook(callJavaEventCheck, nullptr);
}

JNIEXPORT jboolean JNICALL Java_veltra_sim_OmniSimulator_isDeviceInitialized(JNIEnv*, jclass) {
    return omniSimIsDeviceInitialized() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_veltra_sim_OmniSimulator_moveDevice(JNIEnv*, jclass, jdouble x, jdouble y, jdouble z) {
    double p[3] = {x, y, z};
    omniSimMoveDevice(p);
}

JNIEXPORT jboolean JNICALL Java_veltra_sim_OmniSimulator_moveDeviceWorld(JNIEnv*, jclass, jdouble x, jdouble y,
                                                                        jdouble z) {
    double p[3] = {x, y, z};
    return omniSimMoveDeviceWorld(p) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_veltra_sim_OmniSimulator_moveDeviceToWindowPixel(JNIEnv*, jclass, jdouble x,
                                                                                jdouble y) {
    return omniSimMoveDeviceToWindowPixel(x, y) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_veltra_sim_OmniSimulator_moveDeviceToDiagramPixel(JNIEnv*, jclass, jdouble x,
                                                                                 jdouble y) {
    return omniSimMoveDeviceToDiagramPixel(x, y) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_veltra_sim_OmniSimulator_glideDevice(JNIEnv*, jclass, jdouble x, jdouble y, jdouble z,
                                                                jdouble durationMs) {
    double p[3] = {x, y, z};
    omniSimGlideDevice(p, durationMs);
}

JNIEXPORT jboolean JNICALL Java_veltra_sim_OmniSimulator_isGliding(JNIEnv*, jclass) {
    return omniSimIsGliding() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jdoubleArray JNICALL Java_veltra_sim_OmniSimulator_getDevicePosition(JNIEnv* env, jclass) {
    return vec3(env, omniSimGetDevicePosition);
}

JNIEXPORT jdoubleArray JNICALL Java_veltra_sim_OmniSimulator_getDevicePositionWorld(JNIEnv* env, jclass) {
    return vec3(env, omniSimGetDevicePositionWorld);
}

JNIEXPORT jdoubleArray JNICALL Java_veltra_sim_OmniSimulator_getDeviceVelocity(JNIEnv* env, jclass) {
    return vec3(env, omniSimGetDeviceVelocity);
}

JNIEXPORT void JNICALL Java_veltra_sim_OmniSimulator_pressButton(JNIEnv*, jclass, jint button) {
    omniSimSetButton(button, 1);
}

JNIEXPORT void JNICALL Java_veltra_sim_OmniSimulator_releaseButton(JNIEnv*, jclass, jint button) {
    omniSimSetButton(button, 0);
}

JNIEXPORT void JNICALL Java_veltra_sim_OmniSimulator_doubleClick(JNIEnv*, jclass, jint button) {
    omniSimDoubleClick(button);
}

JNIEXPORT jint JNICALL Java_veltra_sim_OmniSimulator_getButtons(JNIEnv*, jclass) { return omniSimGetButtons(); }

JNIEXPORT jdoubleArray JNICALL Java_veltra_sim_OmniSimulator_getProxyPosition(JNIEnv* env, jclass) {
    return vec3(env, omniSimGetProxyPosition);
}

JNIEXPORT jdoubleArray JNICALL Java_veltra_sim_OmniSimulator_getProxyPositionWorld(JNIEnv* env, jclass) {
    return vec3(env, omniSimGetProxyPositionWorld);
}

JNIEXPORT jboolean JNICALL Java_veltra_sim_OmniSimulator_isTouching(JNIEnv*, jclass, jint shape) {
    return omniSimIsTouching(static_cast<HLuint>(shape)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jintArray JNICALL Java_veltra_sim_OmniSimulator_getTouchedShapes(JNIEnv* env, jclass) {
    return ids(env, omniSimGetTouchedShapes);
}

JNIEXPORT jint JNICALL Java_veltra_sim_OmniSimulator_getConstraintShape(JNIEnv*, jclass) {
    return static_cast<jint>(omniSimGetConstraintShape());
}

JNIEXPORT jlong JNICALL Java_veltra_sim_OmniSimulator_getFrameCount(JNIEnv*, jclass) {
    return omniSimGetFrameCount();
}

JNIEXPORT jboolean JNICALL Java_veltra_sim_OmniSimulator_waitFrames(JNIEnv*, jclass, jint frames, jlong timeoutMs) {
    // Clamps before narrowing: 3000000000 ms becomes 2147483647, where a plain cast to a 32-bit
    // int would give a negative timeout.
    int timeout = timeoutMs > 0x7fffffff ? 0x7fffffff : static_cast<int>(timeoutMs);
    return omniSimWaitFrames(frames, timeout) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jdoubleArray JNICALL Java_veltra_sim_OmniSimulator_getWorldToWorkspace(JNIEnv* env, jclass) {
    double m[16];
    // Only the last of the four matrices is wanted; the others are declined with null. On failure
    // the array is still unfilled, so Java gets null with no exception.
    if (!omniSimGetFrameMatrices(nullptr, nullptr, nullptr, m)) return nullptr;
    return doubles(env, m, 16);
}

JNIEXPORT jintArray JNICALL Java_veltra_sim_OmniSimulator_getFrameShapes(JNIEnv* env, jclass) {
    return ids(env, omniSimGetFrameShapes);
}

// Packs a whole shape into one double array, or returns null if either lookup fails, including
// when the shape disappears between the two calls.
JNIEXPORT jdoubleArray JNICALL Java_veltra_sim_OmniSimulator_shapeData(JNIEnv* env, jclass, jint id) {
    HLuint shape = static_cast<HLuint>(id);
    OmniSimShapeInfo info;
    std::vector<double> points, segments;
    // Size the copies from the shape info, then take everything from one frame; a newer
    // frame may have changed the counts in between, so repeat until the copies fit.
    for (;;) {
        if (!omniSimGetShapeInfo(shape, &info)) return nullptr;
        int pointCapacity = info.pointCount, segmentCapacity = info.segmentCount;
        points.assign(3 * static_cast<size_t>(pointCapacity), 0);
        segments.assign(6 * static_cast<size_t>(segmentCapacity), 0);
        if (!omniSimGetShape(shape, &info, points.data(), pointCapacity, segments.data(), segmentCapacity))
            return nullptr;
        // The second call refreshes the counts in info. With room for 10 points and 12 now
        // present, the loop starts over with new sizes; with 8 present the copy is complete and
        // only 24 of the 30 doubles are used below.
        if (info.pointCount <= pointCapacity && info.segmentCount <= segmentCapacity) break;
    }
    // Layout read by OmniSimulator.Shape.
    std::vector<double> d;
    // Index 0 is the snap distance, 1 to 5 the front material, 6 to 10 the back one and 11 to 18
    // the counts and codes. Points start at 19 and segments at 19 + 3 * pointCount, so 2 points
    // and 1 segment make 31 values.
    d.push_back(info.snapDistance);
    appendMaterial(d, info.front);
    appendMaterial(d, info.back);
    d.insert(d.end(), {double(info.pointCount), double(info.segmentCount), double(info.polygonCount),
                       double(info.feedbackBufferFloats), double(info.feedbackValues),
                       double(info.feedbackOverflow), touchModelCode(info.touchModel),
                       faceCode(info.touchableFace)});
    d.insert(d.end(), points.begin(), points.begin() + 3 * info.pointCount);
    d.insert(d.end(), segments.begin(), segments.begin() + 6 * info.segmentCount);
    return doubles(env, d.data(), static_cast<jsize>(d.size()));
}

JNIEXPORT jintArray JNICALL Java_veltra_sim_OmniSimulator_getEffectIds(JNIEnv* env, jclass) {
    std::vector<jint> j;
    // Copies the full records and keeps just the ids. An effect may end before its id is used, so
    // callers must expect effectData to return null.
    for (const OmniSimEffectInfo& e : readAll(omniSimGetEffects)) j.push_back(static_cast<jint>(e.id));
    return ints(env, j);
}

JNIEXPORT jdoubleArray JNICALL Java_veltra_sim_OmniSimulator_effectData(JNIEnv* env, jclass, jint id) {
    OmniSimEffectInfo e;
    if (!omniSimGetEffect(static_cast<HLuint>(id), &e)) return nullptr;
    // Layout read by OmniSimulator.Effect.
    double d[] = {effectTypeCode(e.type), e.gain, e.magnitude, e.frequency, e.duration,
                  e.position[0], e.position[1], e.position[2], e.direction[0], e.direction[1], e.direction[2]};
    return doubles(env, d, 11);
}

JNIEXPORT jdoubleArray JNICALL Java_veltra_sim_OmniSimulator_getOutputForce(JNIEnv* env, jclass) {
    return vec3(env, omniSimGetOutputForce);
}

JNIEXPORT jlong JNICALL Java_veltra_sim_OmniSimulator_getNonFiniteForceCount(JNIEnv*, jclass) {
    return omniSimGetNonFiniteForceCount();
}

JNIEXPORT jdouble JNICALL Java_veltra_sim_OmniSimulator_getLargestForce(JNIEnv*, jclass) {
    return omniSimGetLargestForce();
}

JNIEXPORT jdoubleArray JNICALL Java_veltra_sim_OmniSimulator_getEffectsForce(JNIEnv* env, jclass) {
    return vec3(env, omniSimGetEffectsForce);
}

JNIEXPORT jdoubleArray JNICALL Java_veltra_sim_OmniSimulator_getCouplingForce(JNIEnv* env, jclass) {
    return vec3(env, omniSimGetCouplingForce);
}

JNIEXPORT jlong JNICALL Java_veltra_sim_OmniSimulator_getServoTicks(JNIEnv*, jclass) {
    return omniSimGetServoTicks();
}

JNIEXPORT jdoubleArray JNICALL Java_veltra_sim_OmniSimulator_forceTraceData(JNIEnv* env, jclass,
                                                                          jlong afterTick) {
    // Layout read by OmniSimulator.getForceTrace: tick, ms, fx, fy, fz per step.
    constexpr int most = 16384;
    // The capacity equals that of SimState's forceTrace, so a single call can take everything the
    // trace holds and no retry loop is needed.
    std::vector<long long> ticks(most);
    std::vector<double> millis(most), newtons(3 * most);
    const int n = omniSimGetForceTrace(afterTick, ticks.data(), millis.data(), newtons.data(), most);
    std::vector<double> d;
    d.reserve(5 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Ticks travel as doubles, which hold whole numbers exactly up to 2^53, far beyond any
        // count reached at 1 kHz. Step 2 takes newtons 6 to 8 and fills output values 10 to 14.
        d.push_back(static_cast<double>(ticks[i]));
        d.push_back(millis[i]);
        d.insert(d.end(), newtons.begin() + 3 * i, newtons.begin() + 3 * i + 3);
    }
    return doubles(env, d.data(), static_cast<jsize>(d.size()));
}

JNIEXPORT jboolean JNICALL Java_veltra_sim_OmniSimulator_queueHLError(JNIEnv* env, jclass, jstring code,
                                                                     jint hdErrorCode, jint internalErrorCode,
                                                                     jint deviceHandle) {
    if (!code) return JNI_FALSE;
    // Null here means the copy failed with an OutOfMemoryError pending, so the false returned
    // below is not seen by Java. A null argument, in contrast, gives a plain false.
    const char* name = env->GetStringUTFChars(code, nullptr);
    if (!name) return JNI_FALSE;
    // The result is held in a variable so that the string is released on success and failure
    // alike.
    int ok = omniSimQueueHLError(name, errorInfo(hdErrorCode, internalErrorCode, deviceHandle));
    env->ReleaseStringUTFChars(code, name);
    return ok ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_veltra_sim_OmniSimulator_queueHDError(JNIEnv*, jclass, jint hdErrorCode,
                                                                 jint internalErrorCode, jint deviceHandle) {
    omniSimQueueHDError(errorInfo(hdErrorCode, internalErrorCode, deviceHandle));
}

JNIEXPORT jint JNICALL Java_veltra_sim_OmniSimulator_getPendingHLErrors(JNIEnv*, jclass) {
    return omniSimPendingHLErrors();
}

JNIEXPORT void JNICALL Java_veltra_sim_OmniSimulator_raiseDeviceErrors(JNIEnv*, jclass, jint hdErrorCode,
                                                                      jint internalErrorCode, jint deviceHandle,
                                                                      jint frames) {
    omniSimRaiseDeviceErrors(errorInfo(hdErrorCode, internalErrorCode, deviceHandle), frames);
}

JNIEXPORT jboolean JNICALL Java_veltra_sim_OmniSimulator_setReadings(JNIEnv* env, jclass, jstring readings) {
    if (!readings) return JNI_FALSE;
    const char* text = env->GetStringUTFChars(readings, nullptr);
    if (!text) return JNI_FALSE;
    int ok = omniSimSetReadings(text);
    env->ReleaseStringUTFChars(readings, text);
    return ok ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_veltra_sim_OmniSimulator_holdEvents(JNIEnv*, jclass, jboolean hold) {
    omniSimHoldEvents(hold ? 1 : 0);
}

}  // extern "C"
