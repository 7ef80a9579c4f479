/*
 * Copies the nodes and edges that the collections manager returns one by one into flat lists,
 * skipping those found unusable. The edges share single lists of points and pairs, and each edge
 * records where its own run begins. Skipped elements leave no gap, so a position here can differ
 * from the one in the manager.
 */
#include "FrameDiagram.h"

#include "CollectionsManager.h"
#include "JoinedPairs.h"
#include "LeftOutElements.h"

void FrameDiagram::readNodes(CollectionsManager& collections, LeftOutElements& leftOut)
{
    nodes.clear();
    const int count = collections.getNodesNum();
    for (int index = 0; index < count; ++index) {
        const NodeData* d = collections.getNodeData(index);
        if (leftOut.check(usableNode(*d), LeftOutElements::Kind::Node, d->diagramId, d->hapticId))
            nodes.push_back({d->x, d->y, d->hapticId, d->diagramId});
    }
    leftOut.passDone(LeftOutElements::Kind::Node);
}

void FrameDiagram::readEdges(CollectionsManager& collections, LeftOutElements& leftOut)
{
    edges.clear();
    pairs.clear();
    xs.clear();
    ys.clear();
    const int count = collections.getEdgesNum();
    for (int index = 0; index < count; ++index) {
        const EdgeData* e = collections.getEdgeData(index);
        if (!leftOut.check(usableEdge(*e), LeftOutElements::Kind::Edge, e->diagramId, e->hapticId))
            continue;
        // Taken before the append: after edges of 3 and 4 points, the next one starts at 7. The
        // copy is needed because the manager's edge arrays are reused from edge to edge.
        const std::size_t firstPoint = xs.size();
        xs.insert(xs.end(), e->xs, e->xs + e->size);
        ys.insert(ys.end(), e->ys, e->ys + e->size);
        const std::size_t firstPair = pairs.size();
        forEachJoinedPair(*e, [&](uint32_t i, uint32_t j) {
            pairs.push_back({e->xs[i], e->ys[i], e->xs[j], e->ys[j], i, j});
        });
        edges.push_back({e->hapticId, e->diagramId, e->stipplePattern, e->nodeStart, e->attractPointX,
                         e->attractPointY, e->size, firstPoint, firstPair, pairs.size() - firstPair});
    }
    leftOut.passDone(LeftOutElements::Kind::Edge);
}
