#pragma once
#include <jni.h>

#include "BitSetRow.h"
#include "EdgeData.h"
#include "ListElements.h"
#include "NodeData.h"
#include "Point3.h"
#ifndef VELTRA_BRIDGE_FALCON
#include <vector>

#include "UnprojectMemo.h"
#endif

// Reads the Java diagram (the Haptics object's currentNodes and currentEdges)
// into native records, element by element, every frame, and converts Java
// window pixels into world coordinates on the way. Java is read in full at
// every read; nothing read from it is kept for the next one. All calls run on
// the haptics thread.
//
// Built in two variants from this source: the full one (Pellmoor: conversions
// through the OpenGL view, look-ups by haptic id) and, with
// VELTRA_BRIDGE_FALCON defined, the reduced one of Tarnwell (a linear scale
// onto the Falcon's workspace, no id look-ups).
//
// The full variant reads the OpenGL view once per count: the element reads of
// a list convert through the view as it stood at the list's count, so a caller
// leaves the view as it was between a count and the reads that follow it (the
// frames' loops do: what they change between two reads, they restore).
// Look-ups by id read the view afresh.
//
// It also remembers its conversions: for each position in the node list, and
// each point of each position in the edge list, the Java pixel last converted
// there and the world point it gave (see UnprojectMemo). A pixel and view bit
// for bit as before give the same world point without gluUnProject; anything
// else is converted afresh. The records always hold exactly what the
// conversion of the pixels just read gives. Look-ups by id convert afresh.
class CollectionsManager {
public:
    // hapticsObject points at the entry point's own jobject parameter, which
    // stays valid because the entry point returns only when the run ends.
    CollectionsManager(JNIEnv* env, jobject* hapticsObject);
    virtual ~CollectionsManager();
    CollectionsManager(const CollectionsManager&) = delete;
    CollectionsManager& operator=(const CollectionsManager&) = delete;

    // Binds every class, method id and field id; fatal on any failure.
    void init();

    // Replace the list reference with a fresh one and return the list's size;
    // the full variant also reads the view the list's elements convert through.
    int getNodesNum();
    int getEdgesNum();
    // Read element i of the list taken by the latest count call.
    NodeData* getNodeData(int i);
    EdgeData* getEdgeData(int i);

#ifndef VELTRA_BRIDGE_FALCON
    // Look-ups by haptic id: false, or null with the record as it was, when the
    // id names no such element (device events name the shapes of a frame
    // already drawn, which Java may have removed since). Each enters the
    // Haptics monitor itself, so they may be called inside or outside a frame's
    // section. A monitor that cannot be entered or left ends the process with
    // the caller's message, which says what the look-up was for.
    bool isNode(int hapticId, const char* monitorFailure);
    bool isEdge(int hapticId, const char* monitorFailure);
    NodeData* getNodeDataFromID(int hapticId, const char* monitorFailure);
    EdgeData* getEdgeDataFromID(int hapticId, const char* monitorFailure);
#endif

    // A Java window pixel (origin top left, y down) to world x and y: through
    // the current OpenGL view at the near plane, or in the Falcon variant a
    // linear scale whose longer window side spans 0.1 device units.
    void javaToWorld(double x, double y, double& worldX, double& worldY) const;
    // The same, in place, for an edge's n points and one more point (its
    // attraction point), through one read of the view.
    void javaToWorld(double* xs, double* ys, uint32_t n, double& x, double& y) const;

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
#ifndef VELTRA_BRIDGE_FALCON
    jmethodID getNodeFromIDMethodId = nullptr;
    jmethodID getEdgeFromIDMethodId = nullptr;
#endif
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
    // Window size in pixels, written by the library's reshape handler; 0 until the first reshape.
    int windowHeight = 0;
#ifdef VELTRA_BRIDGE_FALCON
    int windowWidth = 0;
#endif
    NodeData nodeData;
    EdgeData edgeData;
    BitSetRow bitSetRow;
    ListElements nodeElements;
    ListElements edgeElements;

private:
    jobject haptics() const { return *hapticsObject; }
    int takeList(jobject& list, ListElements& elements, jfieldID listFieldId, const char* nullMessage,
                 const char* sizeMessage);
#ifndef VELTRA_BRIDGE_FALCON
    jobject lookUpUnderMonitor(jmethodID lookUpMethodId, int hapticId, const char* message,
                               const char* monitorFailure);
    void exitMonitor(const char* monitorFailure);
    bool isElement(jmethodID lookUpMethodId, int hapticId, const char* message, const char* monitorFailure);
#endif
    // index: the element's position in its list, -1 for a look-up by id.
    // Runs inside the edge's local frame, which takes the references it makes.
    void readEdge(jobject edge, int index);
    void fillNodeData(NodeData& record, jobject node, int index);
    void fillEdgeData(EdgeData& record, jobject edge, int index);
    void requireArraysHold(jobject edge, uint32_t size);
    void convertNode(NodeData& record, int index);
    void convertEdge(EdgeData& record, int index);
#ifndef VELTRA_BRIDGE_FALCON
    static void keepMemo(std::vector<MemoPoint>& memo, size_t size);
    template <typename Slots>
    static void keepSlots(Slots& slots, int count);

    UnprojectMemo nodeUnproject; // through the view read at the node count
    UnprojectMemo edgeUnproject; // through the view read at the edge count
    std::vector<MemoPoint> nodeMemo;              // by position in the node list
    std::vector<std::vector<MemoPoint>> edgeMemo; // by position in the edge list: the points, then the attraction point
#endif
};

#ifndef VELTRA_BRIDGE_FALCON
// Window point (OpenGL pixels from the bottom left, z the depth 0..1) to world,
// and back, through the current modelview, projection and viewport. True when
// GLU succeeded; the caller clears `out` first.
bool screenToWorld(const Point3& in, Point3& out);
bool worldToScreen(const Point3& in, Point3& out);
#endif
