#pragma once
#include <cstdint>

// The edge last read from Java, in world coordinates. Its arrays are reused
// from edge to edge and only grow: they always hold exactly `capacity` entries
// (rows and row length alike), of which the first `size` are meaningful.
struct EdgeData {
    // The most points an edge can have: Java arrays hold at most 2^31 - 1
    // elements, so a larger count is a negative Edge.size read as unsigned.
    static constexpr uint32_t maxPoints = INT32_MAX;

    explicit EdgeData(uint32_t n);
    ~EdgeData();
    EdgeData(const EdgeData&) = delete;
    EdgeData& operator=(const EdgeData&) = delete;

    // Sets size to n; reallocates every array to exactly n entries when n
    // exceeds the capacity (old contents are then lost). A count that cannot
    // be allocated, or exceeds maxPoints, ends the process.
    void resize(uint32_t n);

    double* xs = nullptr;
    double* ys = nullptr;
    unsigned char** adjMatrix = nullptr;
    int32_t hapticId = 0;
    int32_t diagramId = 0;
    int32_t stipplePattern = 0;
    int32_t nodeStart = 0;
    double attractPointX = 0;
    double attractPointY = 0;
    uint32_t size = 0;
    uint32_t capacity = 0;

private:
    void allocate(uint32_t n);
    void release();
};
