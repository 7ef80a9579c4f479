#pragma once
#include <vector>

#include "JavaToWorld.h"
#include "Point3.h"
#include "UnprojectMemo.h"

// Pellmoor's conversion: through the current OpenGL view at the near plane.
//
// The view is read once per list, when its count is taken: the element reads
// of a list convert through the view as it stood then, so a caller leaves the
// view as it was between a count and the reads that follow it. Elements looked
// up by id, and the javaToWorld calls, read the view afresh.
//
// It also remembers its conversions: for each position in the node list, and
// each point of each position in the edge list, the Java pixel last converted
// there and the world point it gave (see UnprojectMemo). A pixel and view bit
// for bit as before give the same world point without gluUnProject; anything
// else is converted afresh. The records always hold exactly what the
// conversion of the pixels just read gives.
class ViewConversion : public JavaToWorld {
public:
    // A Java window pixel to world x and y, through the current view.
    void javaToWorld(double x, double y, double& worldX, double& worldY) const;
    // The same, in place, for n points and one more point, through one read of the view.
    void javaToWorld(double* xs, double* ys, uint32_t n, double& x, double& y) const;

    void beginNodes(int count) override;
    void beginEdges(int count) override;
    void convertNode(NodeData& record, int index) override;
    void convertEdge(EdgeData& record, int index) override;

    // Window height in pixels, written by the library's reshape handler; 0 until the first reshape.
    int windowHeight = 0;

private:
    UnprojectMemo nodeUnproject; // through the view read at the node count
    UnprojectMemo edgeUnproject; // through the view read at the edge count
    std::vector<MemoPoint> nodeMemo;              // by position in the node list
    std::vector<std::vector<MemoPoint>> edgeMemo; // by position in the edge list: the points, then the attraction point
};

// Window point (OpenGL pixels from the bottom left, z the depth 0..1) to world,
// and back, through the current modelview, projection and viewport. True when
// GLU succeeded; the caller clears `out` first.
bool screenToWorld(const Point3& in, Point3& out);
bool worldToScreen(const Point3& in, Point3& out);
