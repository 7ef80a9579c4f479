/*
 * Finds nodes and edges in Java by haptic id, and either reports whether one exists or reads it
 * into a record. Each look-up enters the Haptics monitor in lookUpUnderMonitor() and leaves it
 * through exitMonitor() before returning, whether or not something was found. A monitor call that
 * fails goes to fatalError() with the text the caller passed in.
 */
#include "HapticIdLookUps.h"

#include "JniFailures.h"
#include "LocalFrame.h"
#include "LocalRef.h"

bool HapticIdLookUps::isNode(int hapticId, const char* monitorFailure)
{
    return isElement(reader.getNodeFromIDMethodId, hapticId,
                     "Could not call Haptics.getNodeFromIDMethodId in CollectionsManager::isNode", monitorFailure);
}

bool HapticIdLookUps::isEdge(int hapticId, const char* monitorFailure)
{
    return isElement(reader.getEdgeFromIDMethodId, hapticId,
                     "Could not call Haptics.getEdgeFromIDMethodId in CollectionsManager::isEdge", monitorFailure);
}

NodeData* HapticIdLookUps::getNodeDataFromID(int hapticId, const char* monitorFailure)
{
    LocalRef<jobject> node(reader.env, lookUpUnderMonitor(reader.getNodeFromIDMethodId, hapticId,
                                                          "Could not call Haptics.getNodeFromIDMethodId in "
                                                          "CollectionsManager::getNodeDataFromID",
                                                          monitorFailure));
    // Not found is a normal result, but the monitor is already held here and must still be
    // released.
    if (!node) {
        exitMonitor(monitorFailure);
        return nullptr;
    }
    // Filled while the monitor is held, so Java cannot change the node midway.
    NodeData* record = reader.readNode(node.get());
    node.reset();
    exitMonitor(monitorFailure);
    return record;
}

EdgeData* HapticIdLookUps::getEdgeDataFromID(int hapticId, const char* monitorFailure)
{
    // Holds the local references made while the edge is read, edge itself included, which is why
    // edge is a bare jobject.
    LocalFrame frame(reader.env, CollectionsManager::edgeFrameCapacity);
    const jobject edge = lookUpUnderMonitor(reader.getEdgeFromIDMethodId, hapticId,
                                            "Could not call Haptics.getEdgeFromIDMethodId in "
                                            "CollectionsManager::getEdgeDataFromID",
                                            monitorFailure);
    if (edge == nullptr) {
        exitMonitor(monitorFailure);
        return nullptr;
    }
    // Read before the monitor is released, as for a node. The record's arrays are reused from edge
    // to edge, so a caller must take what it needs before another edge is read.
    EdgeData* record = reader.readEdgeOf(edge);
    exitMonitor(monitorFailure);
    return record;
}

// Returns with the monitor still held, even when the result is null: the caller must call
// exitMonitor() once on every path. The result is a local reference that the caller has to
// release.
jobject HapticIdLookUps::lookUpUnderMonitor(jmethodID lookUpMethodId, int hapticId, const char* message,
                                            const char* monitorFailure)
{
    JNIEnv* env = reader.env;
    // Java monitors nest, so a thread that already holds this one can enter again; exitMonitor()
    // then undoes only this entry.
    if (env->MonitorEnter(reader.haptics()) != 0)
        fatalError(monitorFailure);
    jobject found = env->CallObjectMethod(reader.haptics(), lookUpMethodId, static_cast<jint>(hapticId));
    // Checked straight after the call, because most JNI functions must not be called while an
    // exception is pending.
    checkJniException(env, message);
    return found;
}

void HapticIdLookUps::exitMonitor(const char* monitorFailure)
{
    if (reader.env->MonitorExit(reader.haptics()) != 0)
        fatalError(monitorFailure);
}

bool HapticIdLookUps::isElement(jmethodID lookUpMethodId, int hapticId, const char* message,
                                const char* monitorFailure)
{
    LocalRef<jobject> found(reader.env, lookUpUnderMonitor(lookUpMethodId, hapticId, message, monitorFailure));
    // Noted before reset() gives up the reference that the answer comes from.
    const bool exists = static_cast<bool>(found);
    found.reset();
    exitMonitor(monitorFailure);
    return exists;
}
