#include "CollectionsManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#ifndef VELTRA_BRIDGE_FALCON
#include <GL/gl.h>
#include <GL/glu.h>

#include <new>
#endif

#include "JniBinding.h"
#include "JniFailures.h"
#include "LocalFrame.h"
#include "LocalRef.h"

namespace {

// An edge's rows are read sixteen to a local frame, each row leaving at most
// refsPerRow references in it.
constexpr uint32_t rowsPerFrame = 16;
constexpr jint refsPerRow = 1 + BitSetRow::maxLocalRefs;
// An edge's read runs in a local frame of its own: the edge, one array at a
// time while the record grows, its three arrays, and the rows of an edge
// short enough to need no frames of their own.
constexpr jint edgeFrameCapacity = 1 + 1 + 3 + refsPerRow * static_cast<jint>(rowsPerFrame);

// Edge.size is the Java side's word: an array shorter than it would be read
// past its end, so the run ends instead, naming both numbers.
void requireLength(JNIEnv* env, jarray array, uint32_t size, const char* field)
{
    const jsize length = env->GetArrayLength(array);
    if (static_cast<int64_t>(length) >= static_cast<int64_t>(size))
        return;
    char message[160];
    std::snprintf(message, sizeof message, "Edge size %u exceeds the length %d of its %s array",
                  static_cast<unsigned>(size), static_cast<int>(length), field);
    fatalError(message);
}

} // namespace

CollectionsManager::CollectionsManager(JNIEnv* env, jobject* hapticsObject)
    : env(env), hapticsObject(hapticsObject), edgeData(2)
{
}

CollectionsManager::~CollectionsManager() = default;

void CollectionsManager::init()
{
    hapticsClass = env->GetObjectClass(haptics());
    if (hapticsClass == nullptr)
        fatalError("Could not find the Haptics class");
    bitSetClass = bindClass(env, "java/util/BitSet", "failed to find bitset class");
    listClass = bindClass(env, "java/util/ArrayList", "failed to find list class");
    nodeClass = bindClass(env, "veltra/haptics/Node", "Could not find the Node class");
    edgeClass = bindClass(env, "veltra/haptics/Edge", "Could not find the Edge class");

    listGetMethodId = bindMethod(env, listClass, "get", "(I)Ljava/lang/Object;",
                                 "Could not retrieve the get method id");
    listSizeMethodId = bindMethod(env, listClass, "size", "()I", "failed to get size method id");
    bitSetGetMethodId = bindMethod(env, bitSetClass, "get", "(I)Z",
                                   "failed to get the get method id of the BitSet class");
#ifndef VELTRA_BRIDGE_FALCON
    getNodeFromIDMethodId = bindMethod(env, hapticsClass, "getNodeFromID", "(I)Lveltra/haptics/Node;",
                                       "failed to get getNodeFromID of the Haptics class");
    getEdgeFromIDMethodId = bindMethod(env, hapticsClass, "getEdgeFromID", "(I)Lveltra/haptics/Edge;",
                                       "failed to get getEdgeFromID of the Haptics class");
#endif

    currentEdgesFieldId = bindField(env, hapticsClass, "currentEdges", "Ljava/util/ArrayList;",
                                    "failed to find the edge list field id");
    currentNodesFieldId = bindField(env, hapticsClass, "currentNodes", "Ljava/util/ArrayList;",
                                    "failed to find the node list field id");

    nodeXFieldId = bindField(env, nodeClass, "x", "D", "Could not find the x field ID");
    nodeYFieldId = bindField(env, nodeClass, "y", "D", "Could not find the y field ID");
    nodeHapticIdFieldId = bindField(env, nodeClass, "hapticId", "I",
                                    "Could not find the node hapticId field ID");
    nodeDiagramIdFieldId = bindField(env, nodeClass, "diagramId", "I",
                                     "Could not find the node diagramId field ID");

    edgeHapticIdFieldId = bindField(env, edgeClass, "hapticId", "I",
                                    "Could not find the edge hapticId field ID");
    edgeDiagramIdFieldId = bindField(env, edgeClass, "diagramId", "I",
                                     "Could not find the edge diagramId field ID");
    stipplePatternFieldId = bindField(env, edgeClass, "stipplePattern", "I",
                                      "Could not find the stipplePattern field ID");
    edgeSizeFieldId = bindField(env, edgeClass, "size", "I", "Could not find edge size field ID");
    xsFieldId = bindField(env, edgeClass, "xs", "[D", "Could not find edge xs field ID");
    ysFieldId = bindField(env, edgeClass, "ys", "[D", "Could not find edge ys field ID");
    adjMatrixFieldId = bindField(env, edgeClass, "adjMatrix", "[Ljava/util/BitSet;",
                                 "Could not find edge adjMatrix field ID");
    attractPointXFieldId = bindField(env, edgeClass, "attractPointX", "D",
                                     "Could not find the edge attractPointX field ID");
    attractPointYFieldId = bindField(env, edgeClass, "attractPointY", "D",
                                     "Could not find the edge attractPointY field ID");
    nodeStartFieldId = bindField(env, edgeClass, "nodeStart", "I",
                                 "Could not find the edge nodeStart field ID");
    bitSetRow.bind(env, bitSetClass, bitSetGetMethodId);
    nodeElements.bind(env, listClass, listSizeMethodId, listGetMethodId);
    edgeElements = nodeElements; // the same bindings, no list taken yet
}

// The list reference is kept for the element reads that follow; the previous
// one goes first, so at most one reference per list is held between frames.
int CollectionsManager::takeList(jobject& list, ListElements& elements, jfieldID listFieldId,
                                 const char* nullMessage, const char* sizeMessage)
{
    if (list != nullptr)
        env->DeleteLocalRef(list);
    list = env->GetObjectField(haptics(), listFieldId);
    if (list == nullptr)
        fatalError(nullMessage);
    return elements.take(env, list, sizeMessage);
}

int CollectionsManager::getNodesNum()
{
    const int n = takeList(nodeList, nodeElements, currentNodesFieldId,
                           "could not get the node list field of Haptic Class",
                           "Could not call ArrayList<Node>.size()");
#ifndef VELTRA_BRIDGE_FALCON
    nodeUnproject.useView(UnprojectView(windowHeight));
    keepSlots(nodeMemo, n);
#endif
    return n;
}

int CollectionsManager::getEdgesNum()
{
    const int n = takeList(edgeList, edgeElements, currentEdgesFieldId,
                           "could not get the edge list field of Haptic Class",
                           "Could not call ArrayList<Edge>.size()");
#ifndef VELTRA_BRIDGE_FALCON
    edgeUnproject.useView(UnprojectView(windowHeight));
    keepSlots(edgeMemo, n);
#endif
    return n;
}

NodeData* CollectionsManager::getNodeData(int i)
{
    LocalRef<jobject> node(
        env, nodeElements.get(env, nodeList, i, "Could not call ArrayList<Node>.get(int) in the haptics nodes"));
    if (!node)
        fatalError("ArrayList<Node>.get(int) returned null in the haptics nodes");
    fillNodeData(nodeData, node.get(), i);
    return &nodeData;
}

EdgeData* CollectionsManager::getEdgeData(int i)
{
    LocalFrame frame(env, edgeFrameCapacity);
    const jobject edge =
        edgeElements.get(env, edgeList, i, "Could not call ArrayList<Edge>.get(int) in the haptics edges");
    if (edge == nullptr)
        fatalError("Could not find get current Edge");
    readEdge(edge, i);
    return &edgeData;
}

void CollectionsManager::readEdge(jobject edge, int index)
{
    // A negative size arrives as a count above EdgeData::maxPoints and is
    // refused by the resize as an allocation failure.
    const jint n = env->GetIntField(edge, edgeSizeFieldId);
    // Growing allocates n × n bytes: an edge whose size its arrays cannot back
    // must end before that, not after gigabytes were zeroed for it.
    if (n > 0 && static_cast<uint32_t>(n) > edgeData.capacity)
        requireArraysHold(edge, static_cast<uint32_t>(n));
    edgeData.resize(static_cast<uint32_t>(n));
    fillEdgeData(edgeData, edge, index);
}

void CollectionsManager::requireArraysHold(jobject edge, uint32_t size)
{
    // A null array is left to fillEdgeData, which names it.
    const jfieldID fields[] = {xsFieldId, ysFieldId, adjMatrixFieldId};
    const char* const names[] = {"xs", "ys", "adjMatrix"};
    for (int k = 0; k < 3; ++k) {
        LocalRef<jobject> array(env, env->GetObjectField(edge, fields[k]));
        if (array)
            requireLength(env, static_cast<jarray>(array.get()), size, names[k]);
    }
}

void CollectionsManager::fillNodeData(NodeData& record, jobject node, int index)
{
    record.x = env->GetDoubleField(node, nodeXFieldId);
    record.y = env->GetDoubleField(node, nodeYFieldId);
    convertNode(record, index);
    record.hapticId = env->GetIntField(node, nodeHapticIdFieldId);
    record.diagramId = env->GetIntField(node, nodeDiagramIdFieldId);
}

void CollectionsManager::fillEdgeData(EdgeData& record, jobject edge, int index)
{
    const uint32_t size = record.size;

    // The points are read straight into the record and converted in place at the end.
    // The arrays' references are the edge frame's, dropped with it.
    const auto xsArray = static_cast<jdoubleArray>(env->GetObjectField(edge, xsFieldId));
    if (xsArray == nullptr)
        fatalError("Cannot get the xs field");
    requireLength(env, xsArray, size, "xs");
    env->GetDoubleArrayRegion(xsArray, 0, static_cast<jsize>(size), record.xs);

    const auto ysArray = static_cast<jdoubleArray>(env->GetObjectField(edge, ysFieldId));
    if (ysArray == nullptr)
        fatalError("Cannot get the ys field");
    requireLength(env, ysArray, size, "ys");
    env->GetDoubleArrayRegion(ysArray, 0, static_cast<jsize>(size), record.ys);

    const auto matrix = static_cast<jobjectArray>(env->GetObjectField(edge, adjMatrixFieldId));
    if (matrix == nullptr)
        fatalError("Cannot get the adjMatrix field");
    requireLength(env, matrix, size, "adjMatrix");
    // The whole square, both halves and the diagonal; bits at or beyond size are never asked for.
    // Up to sixteen rows fit in the edge's frame; a longer edge reads its rows
    // in frames of sixteen, so its references stay bounded whatever its size.
    const bool framePerRows = size > rowsPerFrame;
    for (uint32_t first = 0; first < size; first += rowsPerFrame) {
        if (framePerRows && env->PushLocalFrame(refsPerRow * static_cast<jint>(rowsPerFrame)) != 0)
            fatalError("Could not allocate memory for the program.\nAborting...");
        const uint32_t end = size - first < rowsPerFrame ? size : first + rowsPerFrame;
        for (uint32_t i = first; i < end; ++i) {
            const jobject bits = env->GetObjectArrayElement(matrix, static_cast<jsize>(i));
            if (bits == nullptr)
                fatalError("Cannot get the adjMatrix field array element");
            bitSetRow.read(env, bits, size, record.adjMatrix[i]);
        }
        if (framePerRows)
            env->PopLocalFrame(nullptr);
    }

    record.hapticId = env->GetIntField(edge, edgeHapticIdFieldId);
    record.diagramId = env->GetIntField(edge, edgeDiagramIdFieldId);
    record.stipplePattern = env->GetIntField(edge, stipplePatternFieldId);
    record.attractPointX = env->GetDoubleField(edge, attractPointXFieldId);
    record.attractPointY = env->GetDoubleField(edge, attractPointYFieldId);
    record.nodeStart = env->GetIntField(edge, nodeStartFieldId);
    convertEdge(record, index);
}

#ifdef VELTRA_BRIDGE_FALCON

// The Falcon scene is built in device units with no OpenGL view involved.
void CollectionsManager::javaToWorld(double x, double y, double& worldX, double& worldY) const
{
    // At least one pixel: a window of no size yet must not divide by zero.
    const int larger = std::max({windowWidth, windowHeight, 1});
    worldX = 0.1 * x / larger - 0.05;
    worldY = 0.1 * (windowHeight - y) / larger - 0.05;
}

void CollectionsManager::javaToWorld(double* xs, double* ys, uint32_t n, double& x, double& y) const
{
    for (uint32_t i = 0; i < n; ++i)
        javaToWorld(xs[i], ys[i], xs[i], ys[i]);
    javaToWorld(x, y, x, y);
}

void CollectionsManager::convertNode(NodeData& record, int)
{
    javaToWorld(record.x, record.y, record.x, record.y);
}

void CollectionsManager::convertEdge(EdgeData& record, int)
{
    javaToWorld(record.xs, record.ys, record.size, record.attractPointX, record.attractPointY);
}

#else

// The view is read afresh at every call: the caller's matrices may have
// changed since the last one.
void CollectionsManager::javaToWorld(double x, double y, double& worldX, double& worldY) const
{
    worldX = x;
    worldY = y;
    javaToWorld(nullptr, nullptr, 0, worldX, worldY);
}

// One read of the view serves all the points: nothing changes it in between.
void CollectionsManager::javaToWorld(double* xs, double* ys, uint32_t n, double& x, double& y) const
{
    UnprojectMemo once;
    once.useView(UnprojectView(windowHeight));
    for (uint32_t i = 0; i < n; ++i)
        once.convert(xs[i], ys[i]);
    once.convert(x, y);
}

// A record for every position in the list just counted; those beyond it go,
// so the memory follows the diagram. Without the memory for them, the
// conversions are made afresh.
template <typename Slots>
void CollectionsManager::keepSlots(Slots& slots, int count)
{
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    try {
        slots.resize(n);
    } catch (const std::bad_alloc&) {
        Slots().swap(slots);
    }
}

void CollectionsManager::keepMemo(std::vector<MemoPoint>& memo, size_t size)
{
    try {
        memo.resize(size);
    } catch (const std::bad_alloc&) {
        std::vector<MemoPoint>().swap(memo);
    }
}

// A look-up by id reads the view afresh; a list's element converts through the
// view read at the list's count.
void CollectionsManager::convertNode(NodeData& record, int index)
{
    if (index < 0)
        javaToWorld(record.x, record.y, record.x, record.y);
    else if (static_cast<size_t>(index) < nodeMemo.size())
        nodeUnproject.convert(nodeMemo[static_cast<size_t>(index)], record.x, record.y);
    else
        nodeUnproject.convert(record.x, record.y);
}

void CollectionsManager::convertEdge(EdgeData& record, int index)
{
    const uint32_t n = record.size;
    if (index < 0) {
        javaToWorld(record.xs, record.ys, n, record.attractPointX, record.attractPointY);
        return;
    }
    std::vector<MemoPoint>* memo = nullptr;
    if (static_cast<size_t>(index) < edgeMemo.size()) {
        memo = &edgeMemo[static_cast<size_t>(index)];
        keepMemo(*memo, static_cast<size_t>(n) + 1);
        if (memo->empty())
            memo = nullptr;
    }
    if (memo == nullptr) {
        for (uint32_t i = 0; i < n; ++i)
            edgeUnproject.convert(record.xs[i], record.ys[i]);
        edgeUnproject.convert(record.attractPointX, record.attractPointY);
        return;
    }
    MemoPoint* points = memo->data();
    for (uint32_t i = 0; i < n; ++i)
        edgeUnproject.convert(points[i], record.xs[i], record.ys[i]);
    edgeUnproject.convert(points[n], record.attractPointX, record.attractPointY);
}

bool CollectionsManager::isNode(int hapticId, const char* monitorFailure)
{
    return isElement(getNodeFromIDMethodId, hapticId,
                     "Could not call Haptics.getNodeFromIDMethodId in CollectionsManager::isNode", monitorFailure);
}

bool CollectionsManager::isEdge(int hapticId, const char* monitorFailure)
{
    return isElement(getEdgeFromIDMethodId, hapticId,
                     "Could not call Haptics.getEdgeFromIDMethodId in CollectionsManager::isEdge", monitorFailure);
}

NodeData* CollectionsManager::getNodeDataFromID(int hapticId, const char* monitorFailure)
{
    LocalRef<jobject> node(env, lookUpUnderMonitor(getNodeFromIDMethodId, hapticId,
                                                   "Could not call Haptics.getNodeFromIDMethodId in "
                                                   "CollectionsManager::getNodeDataFromID",
                                                   monitorFailure));
    if (!node) {
        exitMonitor(monitorFailure);
        return nullptr;
    }
    // Filled while the monitor is held, so Java cannot change the node midway.
    fillNodeData(nodeData, node.get(), -1);
    node.reset();
    exitMonitor(monitorFailure);
    return &nodeData;
}

EdgeData* CollectionsManager::getEdgeDataFromID(int hapticId, const char* monitorFailure)
{
    LocalFrame frame(env, edgeFrameCapacity);
    const jobject edge = lookUpUnderMonitor(getEdgeFromIDMethodId, hapticId,
                                            "Could not call Haptics.getEdgeFromIDMethodId in "
                                            "CollectionsManager::getEdgeDataFromID",
                                            monitorFailure);
    if (edge == nullptr) {
        exitMonitor(monitorFailure);
        return nullptr;
    }
    readEdge(edge, -1);
    exitMonitor(monitorFailure);
    return &edgeData;
}

// The look-ups take the Haptics monitor themselves: they also run from device
// event callbacks outside the frame's section (and re-enter it inside).
jobject CollectionsManager::lookUpUnderMonitor(jmethodID lookUpMethodId, int hapticId, const char* message,
                                               const char* monitorFailure)
{
    if (env->MonitorEnter(haptics()) != 0)
        fatalError(monitorFailure);
    jobject found = env->CallObjectMethod(haptics(), lookUpMethodId, static_cast<jint>(hapticId));
    checkJniException(env, message);
    return found;
}

void CollectionsManager::exitMonitor(const char* monitorFailure)
{
    if (env->MonitorExit(haptics()) != 0)
        fatalError(monitorFailure);
}

bool CollectionsManager::isElement(jmethodID lookUpMethodId, int hapticId, const char* message,
                                   const char* monitorFailure)
{
    LocalRef<jobject> found(env, lookUpUnderMonitor(lookUpMethodId, hapticId, message, monitorFailure));
    const bool exists = static_cast<bool>(found);
    found.reset();
    exitMonitor(monitorFailure);
    return exists;
}

bool screenToWorld(const Point3& in, Point3& out)
{
    const UnprojectView view(0);
    return gluUnProject(in.x, in.y, in.z, view.modelview, view.projection, view.viewport, &out.x,
                        &out.y, &out.z) == GL_TRUE;
}

bool worldToScreen(const Point3& in, Point3& out)
{
    const UnprojectView view(0);
    return gluProject(in.x, in.y, in.z, view.modelview, view.projection, view.viewport, &out.x,
                      &out.y, &out.z) == GL_TRUE;
}

#endif
