// The native half of veltra.tests.bridge.BridgeProbe. serve() plays the part
// of a haptics library's entry point: it keeps its native frame for the whole
// run (the manager's class and list references live in it), constructs the
// manager over the test's Haptics object and then executes, one at a time, the
// operations the Java driver asks for, answering each with an upcall.
#include <jni.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "CollectionsManager.h"
#include "JniTrace.h"
#include "Point3.h"
#ifdef VELTRA_PROBE_FALCON
#include "FalconScale.h"
using Conversion = FalconScale;
#else
#include "HapticIdLookUps.h"
#include "ProbeView.h"
#include "ViewConversion.h"
using Conversion = ViewConversion;
#endif

namespace {

// Keep in step with BridgeProbe.java.
enum Op {
    // Ends the run: execute returns false for it, and serve then leaves its loop and deletes the
    // manager.
    Done = 0,
    NodesNum = 1,
    NodeDataAt = 2,
    EdgesNum = 3,
    EdgeDataAt = 4,
    IsNode = 5,
    IsEdge = 6,
    NodeDataFromId = 7,
    EdgeDataFromId = 8,
    // The monitor stays held from this operation until ExitMonitor, across the upcalls between
    // them. That works because serve runs every operation on one thread, and a Java monitor must
    // be exited by the thread that entered it.
    EnterMonitor = 9,
    ExitMonitor = 10,
    // opArg is the number of frames to read.
    ReadFrames = 11,
    Internals = 12,
    ScreenToWorld = 13,
    WorldToScreen = 14,
    Trace = 15,
    // Width and height travel in opPoint as x and y.
    SetWindow = 16,
    CurrentNode = 17,
    CurrentEdge = 18,
};

#ifndef VELTRA_PROBE_FALCON
// What the look-ups by id end the process with when the Haptics monitor fails them.
const char* const monitorFailure = "BridgeProbe: the Haptics monitor failed a look-up by id";
#endif

// The Java side of the conversation: operands are read from fields of self, and results go back
// through its answer methods. It holds the plain env even in a traced run, so its own calls do not
// pass through the wrapped one given to the manager.
struct Driver {
    JNIEnv* env;
    jobject self;
    jmethodID nextOp, answerInt, answerNode, answerEdge, answerMissing, answerPoint, answerInternals,
        answerFrames, answerTrace, answerUnsupported;
    jfieldID opArg, opPoint;

    // Each signature must match both the Java declaration and the argument list used below, since
    // CallVoidMethod is variadic and checks neither. For answerEdge, "([D[D[BIIIIDDII)V" is three
    // arrays, four ints, two doubles and two ints.
    Driver(JNIEnv* env, jobject self) : env(env), self(self)
    {
        jclass c = env->GetObjectClass(self);
        nextOp = env->GetMethodID(c, "nextOp", "()I");
        answerInt = env->GetMethodID(c, "answerInt", "(I)V");
        answerNode = env->GetMethodID(c, "answerNode", "(DDII)V");
        answerEdge = env->GetMethodID(c, "answerEdge", "([D[D[BIIIIDDII)V");
        answerMissing = env->GetMethodID(c, "answerMissing", "()V");
        answerPoint = env->GetMethodID(c, "answerPoint", "(ZDDD)V");
        answerInternals = env->GetMethodID(c, "answerInternals", "(ZZZZIII)V");
        answerFrames = env->GetMethodID(c, "answerFrames", "(JJJJJ)V");
        answerTrace = env->GetMethodID(c, "answerTrace", "([Ljava/lang/String;)V");
        answerUnsupported = env->GetMethodID(c, "answerUnsupported", "()V");
        opArg = env->GetFieldID(c, "opArg", "I");
        opPoint = env->GetFieldID(c, "opPoint", "[D");
        // The ids outlive this reference, because self keeps its class loaded. Local references
        // are otherwise freed only when serve returns, which is why the helpers here delete theirs
        // as they go.
        env->DeleteLocalRef(c);
    }

    // Read afresh at each call, so Java must have set the field before nextOp returns the
    // operation.
    int arg() const { return env->GetIntField(self, opArg); }

    // Copies one element per coordinate, so nothing depends on how Point3 lays out its fields. The
    // Java array needs at least three elements.
    Point3 point() const
    {
        jdoubleArray a = static_cast<jdoubleArray>(env->GetObjectField(self, opPoint));
        Point3 p;
        env->GetDoubleArrayRegion(a, 0, 1, &p.x);
        env->GetDoubleArrayRegion(a, 1, 1, &p.y);
        env->GetDoubleArrayRegion(a, 2, 1, &p.z);
        env->DeleteLocalRef(a);
        return p;
    }

    void node(const NodeData& d) { env->CallVoidMethod(self, answerNode, d.x, d.y, d.hapticId, d.diagramId); }

    // The whole capacity, so a test sees what lies beyond size as well.
    void edge(const EdgeData& d)
    {
        const jsize n = static_cast<jsize>(d.capacity);
        jdoubleArray xs = env->NewDoubleArray(n);
        jdoubleArray ys = env->NewDoubleArray(n);
        // The matrix is flattened row by row into n * n bytes: with a capacity of 4, row 2 fills
        // bytes 8 to 11. Copying each row separately means the rows need not be adjacent in native
        // memory.
        jbyteArray matrix = env->NewByteArray(n * n);
        env->SetDoubleArrayRegion(xs, 0, n, d.xs);
        env->SetDoubleArrayRegion(ys, 0, n, d.ys);
        for (jsize i = 0; i < n; ++i)
            env->SetByteArrayRegion(matrix, i * n, n, reinterpret_cast<const jbyte*>(d.adjMatrix[i]));
        env->CallVoidMethod(self, answerEdge, xs, ys, matrix, d.hapticId, d.diagramId, d.stipplePattern,
                            d.nodeStart, d.attractPointX, d.attractPointY, static_cast<jint>(d.size),
                            static_cast<jint>(d.capacity));
        env->DeleteLocalRef(xs);
        env->DeleteLocalRef(ys);
        env->DeleteLocalRef(matrix);
    }

    void trace(const std::vector<std::string>& calls)
    {
        jclass stringClass = env->FindClass("java/lang/String");
        jobjectArray out = env->NewObjectArray(static_cast<jsize>(calls.size()), stringClass, nullptr);
        for (size_t i = 0; i < calls.size(); ++i) {
            jstring s = env->NewStringUTF(calls[i].c_str());
            env->SetObjectArrayElement(out, static_cast<jsize>(i), s);
            // Released inside the loop, so a long trace does not pile up one local reference per
            // recorded call.
            env->DeleteLocalRef(s);
        }
        env->CallVoidMethod(self, answerTrace, out);
        env->DeleteLocalRef(out);
        env->DeleteLocalRef(stringClass);
    }
};

// Takes the second field of statm, the resident pages, and multiplies it by the page size: 2500
// pages of 4096 bytes give 10240000. The result is 0 when the file cannot be opened or parsed.
long residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// What a haptics frame does with the diagram: the whole of it, under the
// Haptics monitor, through the count calls and then the element reads.
void readFrames(Driver& driver, CollectionsManager& manager, jobject haptics, int frames)
{
    JNIEnv* env = driver.env;
    // Only the difference from this starting count is reported, so calls made before the frames do
    // not show in the result.
    const uint64_t calls0 = jnitrace::callCount();
    // Counts one for each node and the size of each edge: 3 nodes and edges of size 4 and 5 make
    // 12 a frame, or 120 over 10 frames.
    long long points = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        // Entered and left once per frame, so other threads can change the diagram between frames
        // but not, if they take the same monitor, between a count and the reads that rely on it.
        env->MonitorEnter(haptics);
        const int nodes = manager.getNodesNum();
        for (int i = 0; i < nodes; ++i, ++points)
            manager.getNodeData(i);
        const int edges = manager.getEdgesNum();
        for (int i = 0; i < edges; ++i)
            points += manager.getEdgeData(i)->size;
        env->MonitorExit(haptics);
    }
    // The clock stops before the call count and memory figures are gathered, so their cost stays
    // out of the time.
    const auto nanos =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    const long long calls = static_cast<long long>(jnitrace::callCount() - calls0);
    env->CallVoidMethod(driver.self, driver.answerFrames, static_cast<jlong>(nanos), static_cast<jlong>(points),
                        static_cast<jlong>(calls), static_cast<jlong>(residentBytes()),
                        static_cast<jlong>(mallinfo2().uordblks));
}

void answerInternals(Driver& driver, CollectionsManager& manager, jobject haptics)
{
    JNIEnv* env = driver.env;
    // Tells whether the list reference the manager holds is still the object in the Haptics field.
    // The null test comes first because IsSameObject treats two nulls as the same, which would
    // report a list that was never fetched as current.
    auto isCurrent = [&](jobject held, jfieldID field) {
        if (held == nullptr)
            return false;
        jobject current = env->GetObjectField(haptics, field);
        const bool same = env->IsSameObject(held, current);
        env->DeleteLocalRef(current);
        return same;
    };
    // Stays -1 in the build without FalconScale, where no width is read from the conversion.
    int windowWidth = -1;
#ifdef VELTRA_PROBE_FALCON
    windowWidth = static_cast<Conversion&>(manager.conversion).windowWidth;
#endif
    // The downcast of the conversion holds because serve builds the manager over a Conversion of
    // exactly this type.
    env->CallVoidMethod(driver.self, driver.answerInternals, manager.nodeList != nullptr,
                        isCurrent(manager.nodeList, manager.currentNodesFieldId), manager.edgeList != nullptr,
                        isCurrent(manager.edgeList, manager.currentEdgesFieldId),
                        static_cast<jint>(manager.edgeData.capacity),
                        static_cast<Conversion&>(manager.conversion).windowHeight, windowWidth);
}

// Called by serve before init and again for each SetWindow. The height goes to the conversion in
// both builds; the width goes there only with FalconScale, and otherwise both dimensions go to
// openProbeView.
void setWindow(CollectionsManager& manager, int width, int height)
{
    Conversion& conversion = static_cast<Conversion&>(manager.conversion);
    conversion.windowHeight = height;
#ifdef VELTRA_PROBE_FALCON
    conversion.windowWidth = width;
#else
    openProbeView(width, height);
#endif
}

#ifndef VELTRA_PROBE_FALCON
// A null result from either data look-up is answered with answerMissing, so Java can tell an
// unknown id from an element's data.
void lookUp(Driver& driver, HapticIdLookUps& lookUps, int op)
{
    JNIEnv* env = driver.env;
    switch (op) {
    case IsNode:
        env->CallVoidMethod(driver.self, driver.answerInt, lookUps.isNode(driver.arg(), monitorFailure) ? 1 : 0);
        break;
    case IsEdge:
        env->CallVoidMethod(driver.self, driver.answerInt, lookUps.isEdge(driver.arg(), monitorFailure) ? 1 : 0);
        break;
    case NodeDataFromId:
        if (const NodeData* node = lookUps.getNodeDataFromID(driver.arg(), monitorFailure))
            driver.node(*node);
        else
            env->CallVoidMethod(driver.self, driver.answerMissing);
        break;
    // Stands for EdgeDataFromId: execute passes only the four look-up operations here.
    default:
        if (const EdgeData* edge = lookUps.getEdgeDataFromID(driver.arg(), monitorFailure))
            driver.edge(*edge);
        else
            env->CallVoidMethod(driver.self, driver.answerMissing);
        break;
    }
}
#endif

// One operation; false when the driver is done.
bool execute(Driver& driver, CollectionsManager& manager, jobject haptics, int op)
{
    JNIEnv* env = driver.env;
    switch (op) {
    case Done:
        return false;
    case NodesNum:
        env->CallVoidMethod(driver.self, driver.answerInt, manager.getNodesNum());
        break;
    case NodeDataAt:
        driver.node(*manager.getNodeData(driver.arg()));
        break;
    case EdgesNum:
        env->CallVoidMethod(driver.self, driver.answerInt, manager.getEdgesNum());
        break;
    case EdgeDataAt:
        driver.edge(*manager.getEdgeData(driver.arg()));
        break;
    case EnterMonitor:
        // Answers with JNI's own return code, 0 for success, rather than a yes or no.
        env->CallVoidMethod(driver.self, driver.answerInt, env->MonitorEnter(haptics));
        break;
    case ExitMonitor:
        env->CallVoidMethod(driver.self, driver.answerInt, env->MonitorExit(haptics));
        break;
    case ReadFrames:
        readFrames(driver, manager, haptics, driver.arg());
        break;
    case Internals:
        answerInternals(driver, manager, haptics);
        break;
    case Trace:
        driver.trace(jnitrace::take());
        break;
    case CurrentNode:
        // Sends the manager's node buffer as it stands, without asking the manager to read
        // anything, so a test can see what the preceding operations left in it. CurrentEdge does
        // the same for the edge buffer.
        driver.node(manager.nodeData);
        break;
    case CurrentEdge:
        driver.edge(manager.edgeData);
        break;
    case SetWindow: {
        // The doubles are truncated to whole pixels: 640.9 becomes 640.
        const Point3 size = driver.point();
        setWindow(manager, static_cast<int>(size.x), static_cast<int>(size.y));
        // Carries no result; it only tells Java that the operation has finished.
        env->CallVoidMethod(driver.self, driver.answerInt, 0);
        break;
    }
#ifndef VELTRA_PROBE_FALCON
    case IsNode:
    case IsEdge:
    case NodeDataFromId:
    case EdgeDataFromId: {
        // Built for this one operation over the shared manager, so nothing kept in the look-up
        // object itself carries over to the next.
        HapticIdLookUps lookUps(manager);
        lookUp(driver, lookUps, op);
        break;
    }
    case ScreenToWorld:
    case WorldToScreen: {
        const Point3 in = driver.point();
        Point3 out;
        const bool ok = op == ScreenToWorld ? screenToWorld(in, out) : worldToScreen(in, out);
        // The coordinates are sent whatever the outcome, so they mean something only when the flag
        // is true.
        env->CallVoidMethod(driver.self, driver.answerPoint, ok, out.x, out.y, out.z);
        break;
    }
#endif
    // With FalconScale the id look-ups and the two point conversions are compiled out and end here
    // too, so Java gets an answer instead of waiting for one.
    default:
        env->CallVoidMethod(driver.self, driver.answerUnsupported);
        break;
    }
    return true;
}

} // namespace

extern "C" JNIEXPORT void JNICALL Java_veltra_tests_bridge_BridgeProbe_serve(JNIEnv* env, jobject self,
                                                                            jobject haptics, jint width,
                                                                            jint height, jboolean traced)
{
    Driver driver(env, self);
    JNIEnv* managerEnv = env;
    if (traced) {
        // Only the manager gets the wrapped env. The driver above was built with the plain one.
        managerEnv = jnitrace::wrap(env);
        jnitrace::setRecording(true);
    }
    Conversion conversion;
#ifdef VELTRA_PROBE_FALCON
    const bool idLookUps = false;
#else
    const bool idLookUps = true;
#endif
    // The manager is given the address of this frame's haptics parameter, which stays valid
    // because the function does not return until the manager is deleted.
    CollectionsManager* manager = new CollectionsManager(managerEnv, &haptics, conversion, idLookUps);
    // Comes before init, so the window size is already in place when the manager starts.
    setWindow(*manager, width, height);
    manager->init();
    for (;;) {
        const int op = env->CallIntMethod(self, driver.nextOp);
        // An interrupted driver: let its exception reach Java.
        if (env->ExceptionCheck() || !execute(driver, *manager, haptics, op))
            break;
        // An answer method or the operation itself may have thrown. Asking for the next operation
        // with an exception pending is not allowed in JNI, so the loop ends and the exception
        // surfaces once serve returns.
        if (env->ExceptionCheck())
            break;
    }
    // Every way out of the loop leads here, while the conversion and the haptics reference in this
    // frame are still alive.
    delete manager;
}
