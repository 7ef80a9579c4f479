/*
 * Copies the nodes and edges of the Java diagram through JNI into two native records, one for
 * nodes and one for edges, that are reused for each element. init must run first, since the reads
 * depend on the ids it binds. In each frame a count call takes the current list and announces its
 * length to the conversion, and the element calls then read from that list by index. Look-ups by
 * id skip the lists but fill the same two records, so a returned pointer shows its element only
 * until the next read of that kind. Missing objects and short arrays end in fatalError, and the
 * code after such a check relies on it not returning.
 */
#include "CollectionsManager.h"

#include <cstdint>
#include <cstdio>

#include "JniBinding.h"
#include "JniFailures.h"
#include "LocalFrame.h"
#include "LocalRef.h"

namespace {

// Edge.size is the Java side's word: an array shorter than it would be read
// past its end, so the run ends instead, naming both numbers.
void requireLength(JNIEnv* env, jarray array, uint32_t size, const char* field)
{
    // Callers copy size elements straight after this check. A longer array passes, and only its
    // first size elements are used.
    const jsize length = env->GetArrayLength(array);
    // Both sides are widened to 64 bits so that the signed length and the unsigned size compare by
    // value; a size above 2147483647 cast to jsize would turn negative and pass.
    if (static_cast<int64_t>(length) >= static_cast<int64_t>(size))
        return;
    char message[160];
    std::snprintf(message, sizeof message, "Edge size %u exceeds the length %d of its %s array",
                  static_cast<unsigned>(size), static_cast<int>(length), field);
    fatalError(message);
}

} // namespace

// Makes no JNI call and only stores the pointer and the reference, so the jobject variable and the
// conversion must both outlive this object.
CollectionsManager::CollectionsManager(JNIEnv* env, jobject* hapticsObject, JavaToWorld& conversion,
                                       bool bindIdLookUps)
    : env(env), hapticsObject(hapticsObject), conversion(conversion), bindIdLookUps(bindIdLookUps), edgeData(2)
{
}

CollectionsManager::~CollectionsManager() = default;

// Order matters here: classes come first because the method and field ids are looked up in them,
// and the row and list readers come last because they are handed those ids.
void CollectionsManager::init()
{
    // Taken from the object itself, whereas the four classes below are looked up by name.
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
    // Without the look-ups both ids stay null, and a Haptics class that lacks these two methods
    // can still be used.
    if (bindIdLookUps) {
        getNodeFromIDMethodId = bindMethod(env, hapticsClass, "getNodeFromID", "(I)Lveltra/haptics/Node;",
                                           "failed to get getNodeFromID of the Haptics class");
        getEdgeFromIDMethodId = bindMethod(env, hapticsClass, "getEdgeFromID", "(I)Lveltra/haptics/Edge;",
                                           "failed to get getEdgeFromID of the Haptics class");
    }

    // The descriptor must match the field's declared type exactly: a field declared as
    // java.util.List would not be found, even if it held an ArrayList.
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

    // Bound again although the names match those of Node, because a field id belongs to the class
    // it was looked up in.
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
    // Fetched anew at each count, so a list object that Java has put in the field since the last
    // frame is picked up. The parameter is a reference, so this updates nodeList or edgeList
    // itself.
    list = env->GetObjectField(haptics(), listFieldId);
    if (list == nullptr)
        fatalError(nullMessage);
    return elements.take(env, list, sizeMessage);
}

int CollectionsManager::getNodesNum()
{
    // nodeList and nodeElements are renewed together because getNodeData passes both to the
    // element read; indexes from an earlier count do not carry over.
    const int n = takeList(nodeList, nodeElements, currentNodesFieldId,
                           "could not get the node list field of Haptic Class",
                           "Could not call ArrayList<Node>.size()");
    conversion.beginNodes(n);
    return n;
}

int CollectionsManager::getEdgesNum()
{
    const int n = takeList(edgeList, edgeElements, currentEdgesFieldId,
                           "could not get the edge list field of Haptic Class",
                           "Could not call ArrayList<Edge>.size()");
    conversion.beginEdges(n);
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
    // The capacity works out as 1 + 1 + 3 + 3 * 16 = 53 references. They all go when the frame
    // closes, which is harmless to the caller because the record holds copied values.
    LocalFrame frame(env, edgeFrameCapacity);
    const jobject edge =
        edgeElements.get(env, edgeList, i, "Could not call ArrayList<Edge>.get(int) in the haptics edges");
    if (edge == nullptr)
        fatalError("Could not find get current Edge");
    readEdge(edge, i);
    return &edgeData;
}

// Overwrites the record that getNodeData returns, so a caller still using a list node must copy
// what it needs before a look-up.
NodeData* CollectionsManager::readNode(jobject node)
{
    fillNodeData(nodeData, node, -1);
    return &nodeData;
}

// Shares edgeData with getEdgeData but pushes no frame itself, so the references made while
// reading stay in the caller's frame.
EdgeData* CollectionsManager::readEdgeOf(jobject edge)
{
    readEdge(edge, -1);
    return &edgeData;
}

// The resize has to come before the fill, which takes its point count from the record. An edge
// that fits the present capacity skips the early array check, because fillEdgeData checks each
// array again before copying from it.
void CollectionsManager::readEdge(jobject edge, int index)
{
    // A negative size arrives as a count above EdgeData::maxPoints and is
    // refused by the resize as an allocation failure.
    const jint n = env->GetIntField(edge, edgeSizeFieldId);
    // Growing allocates n × n bytes: an edge whose size its arrays cannot back
    // must end before that, not after gigabytes were zeroed for it.
    if (n > 0 && static_cast<uint32_t>(n) > edgeData.capacity)
        requireArraysHold(edge, static_cast<uint32_t>(n));
    // A Java size of -1 becomes 4294967295 here, having passed by the check above, which looks at
    // positive sizes only.
    edgeData.resize(static_cast<uint32_t>(n));
    fillEdgeData(edgeData, edge, index);
}

void CollectionsManager::requireArraysHold(jobject edge, uint32_t size)
{
    // A null array is left to fillEdgeData, which names it.
    const jfieldID fields[] = {xsFieldId, ysFieldId, adjMatrixFieldId};
    const char* const names[] = {"xs", "ys", "adjMatrix"};
    for (int k = 0; k < 3; ++k) {
        // Each reference is released before the next array is fetched, so this loop needs just one
        // slot of the edge's frame.
        LocalRef<jobject> array(env, env->GetObjectField(edge, fields[k]));
        if (array)
            requireLength(env, static_cast<jarray>(array.get()), size, names[k]);
    }
}

void CollectionsManager::fillNodeData(NodeData& record, jobject node, int index)
{
    record.x = env->GetDoubleField(node, nodeXFieldId);
    record.y = env->GetDoubleField(node, nodeYFieldId);
    // The ids are read after this call, so during the conversion the record still carries those of
    // the node read before; only x, y and index belong to this one.
    conversion.convertNode(record, index);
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
    // Copies into the record, so there is no array buffer to release afterwards. The length check
    // above keeps the region in bounds, which is why no exception is looked for here.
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
    // An edge of 40 points takes three rounds, rows 0 to 15, 16 to 31 and 32 to 39, each in its
    // own frame of 3 * 16 = 48 references. An edge of 16 points takes one round and pushes no
    // frame.
    for (uint32_t first = 0; first < size; first += rowsPerFrame) {
        if (framePerRows && env->PushLocalFrame(refsPerRow * static_cast<jint>(rowsPerFrame)) != 0)
            fatalError("Could not allocate memory for the program.\nAborting...");
        // With size 40 and first 32, 8 rows remain, fewer than 16, so end is 40. The loop
        // condition keeps first below size, so the unsigned subtraction cannot wrap.
        const uint32_t end = size - first < rowsPerFrame ? size : first + rowsPerFrame;
        for (uint32_t i = first; i < end; ++i) {
            // matrix was fetched before the inner frame was pushed, so it stays valid while the
            // row references come and go.
            const jobject bits = env->GetObjectArrayElement(matrix, static_cast<jsize>(i));
            if (bits == nullptr)
                fatalError("Cannot get the adjMatrix field array element");
            bitSetRow.read(env, bits, size, record.adjMatrix[i]);
        }
        // Must pair with the push above, so an early exit added to the row loop would have to pop
        // as well. Null is passed because no row reference is needed afterwards.
        if (framePerRows)
            env->PopLocalFrame(nullptr);
    }

    record.hapticId = env->GetIntField(edge, edgeHapticIdFieldId);
    record.diagramId = env->GetIntField(edge, edgeDiagramIdFieldId);
    record.stipplePattern = env->GetIntField(edge, stipplePatternFieldId);
    record.attractPointX = env->GetDoubleField(edge, attractPointXFieldId);
    record.attractPointY = env->GetDoubleField(edge, attractPointYFieldId);
    record.nodeStart = env->GetIntField(edge, nodeStartFieldId);
    // Comes last, so unlike convertNode it sees a record whose fields all belong to this edge. The
    // points are replaced in place, so a second call on the same record would convert values
    // already converted.
    conversion.convertEdge(record, index);
}
