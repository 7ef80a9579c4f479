#include "EdgeData.h"

#include <new>

#include "JniFailures.h"

namespace {

[[noreturn]] void outOfMemory()
{
    fatalError("Could not allocate memory for the program.\nAborting...");
}

} // namespace

EdgeData::EdgeData(uint32_t n)
{
    allocate(n);
    size = n;
}

EdgeData::~EdgeData()
{
    release();
}

void EdgeData::resize(uint32_t n)
{
    size = n;
    if (n <= capacity)
        return;
    release();
    allocate(n);
}

// Exactly n entries everywhere, no spare room; the matrix starts all zero.
// nothrow: a failed allocation must reach the message, not std::bad_alloc.
void EdgeData::allocate(uint32_t n)
{
    // Refused before any attempt: such a count (a negative Edge.size) would
    // ask for gigabytes, and whether that fails depends on the machine.
    if (n > maxPoints)
        outOfMemory();
    xs = new (std::nothrow) double[n];
    ys = new (std::nothrow) double[n];
    adjMatrix = new (std::nothrow) unsigned char*[n];
    if (xs == nullptr || ys == nullptr || adjMatrix == nullptr)
        outOfMemory();
    for (uint32_t i = 0; i < n; ++i) {
        adjMatrix[i] = new (std::nothrow) unsigned char[n]();
        if (adjMatrix[i] == nullptr)
            outOfMemory();
    }
    capacity = n;
}

void EdgeData::release()
{
    delete[] xs;
    delete[] ys;
    for (uint32_t i = 0; i < capacity; ++i)
        delete[] adjMatrix[i];
    delete[] adjMatrix;
    xs = nullptr;
    ys = nullptr;
    adjMatrix = nullptr;
    capacity = 0;
}
