#pragma once
#include <jni.h>

#include "CollectionsManager.h"

// Pellmoor's look-ups of elements by haptic id, through Haptics.getNodeFromID
// and getEdgeFromID (which the reader binds). Java is asked every time, so an
// element removed since the frame's read is not found. The records are the
// reader's, filled as its element reads fill them.
//
// False, or null with the record as it was, when the id names no such element
// (device events name the shapes of a frame already rendered, which Java may
// have removed since). Each enters the Haptics monitor itself, so they may be
// called inside or outside a frame's section. A monitor that cannot be entered
// or left ends the process with the caller's message, which says what the
// look-up was for.
class HapticIdLookUps {
public:
    explicit HapticIdLookUps(CollectionsManager& reader) : reader(reader) {}

    bool isNode(int hapticId, const char* monitorFailure);
    bool isEdge(int hapticId, const char* monitorFailure);
    NodeData* getNodeDataFromID(int hapticId, const char* monitorFailure);
    EdgeData* getEdgeDataFromID(int hapticId, const char* monitorFailure);

private:
    jobject lookUpUnderMonitor(jmethodID lookUpMethodId, int hapticId, const char* message,
                               const char* monitorFailure);
    void exitMonitor(const char* monitorFailure);
    bool isElement(jmethodID lookUpMethodId, int hapticId, const char* message, const char* monitorFailure);

    CollectionsManager& reader;
};
