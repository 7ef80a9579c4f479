#pragma once
#include <jni.h>

#include "BitSetRow.h"
#include "EdgeData.h"
#include "JavaToWorld.h"
#include "ListElements.h"
#include "NodeData.h"

// Reads the Java diagram (the Haptics object's currentNodes and currentEdges)
// into native records, element by element, every frame. Java is read in full
// at every read; nothing read from it is kept for the next one. The records
// hold world coordinates: the reader hands every element's pixels to the
// library's conversion (see JavaToWorld), which works through no JNI. All
// calls run on the haptics thread.
class CollectionsManager {
public:
    // hapticsObject points at the entry point's own jobject parameter, which
    // stays valid because the entry point returns only when the run ends.
    // bindIdLookUps: also bind Haptics.getNodeFromID and getEdgeFromID, for
    // the look-ups by haptic id (see HapticIdLookUps).
    CollectionsManager(JNIEnv* env, jobject* hapticsObject, JavaToWorld& conversion, bool bindIdLookUps);
    virtual ~CollectionsManager();
    CollectionsManager(const CollectionsManager&) = delete;
    CollectionsManager& operator=(const CollectionsManager&) = delete;

    // Binds every class, method id and field id; fatal on any failure.
    void init();

    // Replace the list reference with a fresh one and return the list's size,
    // which the conversion is told before the list's elements are read.
    int getNodesNum();
    int getEdgesNum();
    // Read element i of the list taken by the latest count call.
    NodeData* getNodeData(int i);
    EdgeData* getEdgeData(int i);

    // Fill a record from an element the caller holds (a look-up by id), its
    // pixels converted afresh. An edge is read inside a local frame of
    // edgeFrameCapacity that the caller pushed, which takes its references.
    NodeData* readNode(jobject node);
    EdgeData* readEdgeOf(jobject edge);

    // An edge's rows are read sixteen to a local frame, each row leaving at
    // most refsPerRow references in it.
    static constexpr uint32_t rowsPerFrame = 16;
    static constexpr jint refsPerRow = 1 + BitSetRow::maxLocalRefs;
    // An edge's read runs in a local frame of its own: the edge, one array at
    // a time while the record grows, its three arrays, and the rows of an edge
    // short enough to need no frames of their own.
    static constexpr jint edgeFrameCapacity = 1 + 1 + 3 + refsPerRow * static_cast<jint>(rowsPerFrame);

    JNIEnv* env;
    jobject* hapticsObject;
    jclass hapticsClass = nullptr;
    jclass nodeClass = nullptr;
    jclass edgeClass = nullptr;
    jclass listClass = nullptr;
    jclass bitSetClass = nullptr;
    jobject nodeList = nullptr;
    jobject edgeList = nullptr;
    jmethodID listGetMethodId = nullptr;
    jmethodID listSizeMethodId = nullptr;
    jmethodID bitSetGetMethodId = nullptr;
    jmethodID getNodeFromIDMethodId = nullptr; // bound only with the look-ups
    jmethodID getEdgeFromIDMethodId = nullptr;
    jfieldID nodeXFieldId = nullptr;
    jfieldID nodeYFieldId = nullptr;
    jfieldID nodeHapticIdFieldId = nullptr;
    jfieldID edgeHapticIdFieldId = nullptr;
    jfieldID nodeDiagramIdFieldId = nullptr;
    jfieldID edgeDiagramIdFieldId = nullptr;
    jfieldID currentNodesFieldId = nullptr;
    jfieldID stipplePatternFieldId = nullptr;
    jfieldID currentEdgesFieldId = nullptr;
    jfieldID edgeSizeFieldId = nullptr;
    jfieldID xsFieldId = nullptr;
    jfieldID ysFieldId = nullptr;
    jfieldID adjMatrixFieldId = nullptr;
    jfieldID attractPointXFieldId = nullptr;
    jfieldID attractPointYFieldId = nullptr;
    jfieldID nodeStartFieldId = nullptr;
    JavaToWorld& conversion;
    const bool bindIdLookUps;
    NodeData nodeData;
    EdgeData edgeData;
    BitSetRow bitSetRow;
    ListElements nodeElements;
    ListElements edgeElements;

    jobject haptics() const { return *hapticsObject; }

private:
    int takeList(jobject& list, ListElements& elements, jfieldID listFieldId, const char* nullMessage,
                 const char* sizeMessage);
    // index: the element's position in its list, -1 for a look-up by id.
    // Runs inside the edge's local frame, which takes the references it makes.
    void readEdge(jobject edge, int index);
    void fillNodeData(NodeData& record, jobject node, int index);
    void fillEdgeData(EdgeData& record, jobject edge, int index);
    void requireArraysHold(jobject edge, uint32_t size);
};
