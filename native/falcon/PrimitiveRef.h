#pragma once
#include <cstddef>
#include <optional>

// A point or segment of the current build, by its position in the scene's points or
// segments; empty for none. A position may outlive a rebuild that shrinks the list:
// its id then reads 0 and it has no position.
using PrimitiveRef = std::optional<std::size_t>;
