/*
 * Collects edge segments by stipple pattern and draws each group in one go. A frame clears, adds
 * its edges, then draws. Only the first used_ batches are live; those beyond keep their storage
 * for reuse.
 */
#include "EdgeBatches.h"

#include "GlScopes.h"

void EdgeBatches::clear()
{
    for (size_t k = 0; k < used_; ++k)
        batches_[k].points.clear();
    used_ = 0;
    anyEdge_ = false;
}

EdgeBatches::Batch& EdgeBatches::batchFor(GLushort pattern)
{
    for (size_t k = 0; k < used_; ++k)
        if (batches_[k].pattern == pattern)
            return batches_[k];
    if (used_ == batches_.size())
        batches_.emplace_back();
    // A reused slot has no points left, but still its old pattern, so that is overwritten.
    Batch& batch = batches_[used_++];
    batch.pattern = pattern;
    return batch;
}

void EdgeBatches::add(const FrameDiagram& diagram, const FrameDiagram::Edge& edge)
{
    const GLushort pattern = static_cast<GLushort>(edge.stipplePattern & 0xFFFF);
    lastPattern_ = pattern;
    anyEdge_ = true;
    std::vector<GLdouble>& points = batchFor(pattern).points;
    for (std::size_t k = edge.firstPair; k < edge.firstPair + edge.pairCount; ++k) {
        const FrameDiagram::Pair& pair = diagram.pairs[k];
        points.insert(points.end(), {pair.startX, pair.startY, pair.endX, pair.endY});
    }
}

void EdgeBatches::draw() const
{
    for (size_t k = 0; k < used_; ++k) {
        const Batch& batch = batches_[k];
        GlAttribScope stippled(GL_ENABLE_BIT);
        glLineStipple(1, batch.pattern);
        glEnable(GL_LINE_STIPPLE);
        glBegin(GL_LINES);
        for (size_t v = 0; v < batch.points.size(); v += 2)
            glVertex3d(batch.points[v], batch.points[v + 1], 0);
        glEnd();
    }
    // The attribute scope restores the enable flag, not the pattern. For edges A, B, A the last
    // batch drawn is B, so A is set again.
    if (anyEdge_)
        glLineStipple(1, lastPattern_);
}
