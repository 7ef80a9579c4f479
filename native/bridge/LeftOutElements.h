#pragma once
#include <cstdint>
#include <set>
#include <tuple>

#include "EdgeData.h"
#include "NodeData.h"

// Coordinates the haptic scene can take: finite, and so far within any window
// that the forces, distances and squares computed from them stay finite too.
constexpr double maxUsableCoordinate = 1e9; // world units

bool usableCoordinate(double value);
bool usableNode(const NodeData& node);
// Every point the edge has, and its attraction point.
bool usableEdge(const EdgeData& edge);

// The elements a library leaves out of its haptic scene because their
// coordinates cannot be used. Each is named on standard error once, when it is
// first left out, and again only after it has been usable (or absent) in between.
class LeftOutElements {
public:
    enum class Kind { Node, Edge };

    explicit LeftOutElements(const char* library);

    // Returns usable. Called for every element of a pass over the diagram.
    bool check(bool usable, Kind kind, int32_t diagramId, int32_t hapticId);
    // Ends a pass over all elements of a kind: those not left out in it are forgotten.
    void passDone(Kind kind);

private:
    using Key = std::tuple<Kind, int32_t, int32_t>;
    const char* library;
    std::set<Key> reported;
    std::set<Key> leftOutThisPass;
};
