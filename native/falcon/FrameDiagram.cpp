/*
 * Flattens the usable edges and nodes of the collections into three lists. Edges come first, each
 * appending its joined pairs to one shared list and keeping only its range there.
 */
#include "FrameDiagram.h"

#include "CollectionsManager.h"
#include "JoinedPairs.h"
#include "LeftOutElements.h"

void FrameDiagram::read(CollectionsManager& collections, LeftOutElements& leftOut)
{
    edges.clear();
    pairs.clear();
    nodes.clear();
    const int edgeCount = collections.getEdgesNum();
    for (int index = 0; index < edgeCount; ++index) {
        const EdgeData* e = collections.getEdgeData(index);
        if (!leftOut.check(usableEdge(*e), LeftOutElements::Kind::Edge, e->diagramId, e->hapticId))
            continue;
        // Taken before this edge's pairs are appended, so the growth of the list is its count:
        // with 5 pairs present and 3 added, the edge gets firstPair 5 and pairCount 3.
        const std::size_t firstPair = pairs.size();
        forEachJoinedPair(*e, [&](uint32_t i, uint32_t j) {
            pairs.push_back({e->xs[i], e->ys[i], e->xs[j], e->ys[j]});
        });
        edges.push_back({e->hapticId, e->stipplePattern, firstPair, pairs.size() - firstPair});
    }
    leftOut.passDone(LeftOutElements::Kind::Edge);
    const int nodeCount = collections.getNodesNum();
    for (int index = 0; index < nodeCount; ++index) {
        const NodeData* d = collections.getNodeData(index);
        if (!leftOut.check(usableNode(*d), LeftOutElements::Kind::Node, d->diagramId, d->hapticId))
            continue;
        nodes.push_back({d->x, d->y, d->hapticId});
    }
    leftOut.passDone(LeftOutElements::Kind::Node);
}
