#include "ViewConversion.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstddef>
#include <new>

namespace {

// A record for every position in the list just counted; those beyond it go,
// so the memory follows the diagram. Without the memory for them, the
// conversions are made afresh.
template <typename Slots>
void keepSlots(Slots& slots, std::size_t n)
{
    try {
        slots.resize(n);
    } catch (const std::bad_alloc&) {
        Slots().swap(slots);
    }
}

std::size_t slotCount(int count)
{
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

} // namespace

// The view is read afresh at every call: the caller's matrices may have
// changed since the last one.
void ViewConversion::javaToWorld(double x, double y, double& worldX, double& worldY) const
{
    worldX = x;
    worldY = y;
    javaToWorld(nullptr, nullptr, 0, worldX, worldY);
}

// One read of the view serves all the points: nothing changes it in between.
void ViewConversion::javaToWorld(double* xs, double* ys, uint32_t n, double& x, double& y) const
{
    UnprojectMemo once;
    once.useView(UnprojectView(windowHeight));
    for (uint32_t i = 0; i < n; ++i)
        once.convert(xs[i], ys[i]);
    once.convert(x, y);
}

void ViewConversion::beginNodes(int count)
{
    nodeUnproject.useView(UnprojectView(windowHeight));
    keepSlots(nodeMemo, slotCount(count));
}

void ViewConversion::beginEdges(int count)
{
    edgeUnproject.useView(UnprojectView(windowHeight));
    keepSlots(edgeMemo, slotCount(count));
}

void ViewConversion::convertNode(NodeData& record, int index)
{
    if (index < 0)
        javaToWorld(record.x, record.y, record.x, record.y);
    else if (static_cast<std::size_t>(index) < nodeMemo.size())
        nodeUnproject.convert(nodeMemo[static_cast<std::size_t>(index)], record.x, record.y);
    else
        nodeUnproject.convert(record.x, record.y);
}

void ViewConversion::convertEdge(EdgeData& record, int index)
{
    const uint32_t n = record.size;
    if (index < 0) {
        javaToWorld(record.xs, record.ys, n, record.attractPointX, record.attractPointY);
        return;
    }
    std::vector<MemoPoint>* memo = nullptr;
    if (static_cast<std::size_t>(index) < edgeMemo.size()) {
        memo = &edgeMemo[static_cast<std::size_t>(index)];
        keepSlots(*memo, static_cast<std::size_t>(n) + 1);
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
