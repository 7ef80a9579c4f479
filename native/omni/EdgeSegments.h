#pragma once
#include <cstdint>

#include "EdgeData.h"
#include "CarrySpring.h"
#include "EdgeMode.h"
#include "TargetPull.h"

// How an edge's joined points become haptic line segments.

// Edges run into their node points while the user may follow them to a node:
// with firm edges while nothing is held, and during an attraction. Otherwise
// each edge stops short of the nodes it meets.
bool edgesRunIntoNodes(EdgeMode mode, CarryStage carry, PullStage pull);

// How far a shortened segment stays away from a node point, in world units.
constexpr double nodeClearance = 0.06;

// Snap distances, in millimetres of the device workspace (HL_SNAP_DISTANCE): how far
// the device may be from a node or an edge before the shape lets the proxy go. Firm
// edges catch the hand from afar and hold it; soft ones (and every edge while an element
// is held or about to be) let it slide off easily.
constexpr float nodeSnapDistance = 4.0f;
constexpr float firmEdgeSnapDistance = 20.0f;
constexpr float softEdgeSnapDistance = 3.5f;

struct SegmentVertex {
    double x;
    double y;
};

// An edge's points and where its node points begin: an EdgeData's, or those of
// an edge in a frame's record.
struct EdgePoints {
    const double* xs;
    const double* ys;
    int32_t nodeStart;
};
EdgePoints pointsOf(const EdgeData& edge);

// The segment for the joined points i <= j of the edge, written to out:
// returns 2 (two vertices), or 0 when a shortened segment has no length.
// Points from nodeStart on are node points; a segment between inner points
// is always whole.
int hapticSegment(const EdgePoints& edge, uint32_t i, uint32_t j, bool runIntoNodes, SegmentVertex out[2]);
int hapticSegment(const EdgeData& edge, uint32_t i, uint32_t j, bool runIntoNodes, SegmentVertex out[2]);

// While the device lies within a node's snap distance, that node alone is to hold the
// proxy. Which constraint within reach HL lets hold it is not documented: the one of the
// best kind (a point), the one already holding (an edge followed into its node), or the
// nearest (an edge running into the node is never farther than the node). So in such a
// frame an edge keeps of the segment i <= j only the node's point, as a zero-length
// segment, where the segment runs into that node (a point of the edge at the node's very
// place), and nothing elsewhere: the edges that meet the node stay touched there, as
// they would be beside a node holding the proxy, and no edge can hold the proxy off it.
// Returns 2 or 0, as hapticSegment does.
int segmentAtNode(const EdgePoints& edge, uint32_t i, uint32_t j, SegmentVertex node, SegmentVertex out[2]);
int segmentAtNode(const EdgeData& edge, uint32_t i, uint32_t j, SegmentVertex node, SegmentVertex out[2]);

// The feedback-buffer vertex hint for the edge: what its segments can emit
// (two vertices per joined pair i <= j, the diagonal included), never less
// than its point count.
int32_t edgeVertexHint(const EdgeData& edge);
// The same for an edge of that many points with that many joined pairs.
int32_t edgeVertexHint(uint32_t points, uint64_t joinedPairs);

// What to hint for a feedback shape of that many vertices. How much room HL reserves per
// hinted vertex is not documented: 3 floats is the least a GL_3D record allows, while a
// point takes 4 (token and x, y, z) and a line segment 7 for its two vertices. A hint of
// 4/3 of the vertices fits them either way.
int32_t feedbackVertexHint(int64_t vertices);
