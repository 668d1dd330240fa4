// The kinds of the node-crossing search (Ambrix::getNodePhenomena): the
// dates at which a body's geometric position crosses the plane of the first
// two axes of the observer's frame, with the body's longitude there.
#pragma once

#include <cstdint>

namespace ambrix {

// Ascending: the third coordinate goes from negative to positive;
// descending: from positive to negative.
enum class NodePhenomena : std::int32_t { Ascending = 0, Descending = 1 };

} // namespace ambrix
