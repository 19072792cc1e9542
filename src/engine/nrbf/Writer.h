#pragma once

#include "engine/nrbf/Graph.h"
#include "engine/nrbf/Schema.h"

#include <cstdint>
#include <vector>

namespace engine::nrbf {

// Writes a graph as BinaryFormatter does: the root first, then every referenced
// object breadth-first in the order it was first met; ids from one counter for
// libraries and objects; the first object of a class carries the class's member
// names and types, later ones point at it; runs of null array elements collapse.
// A graph that does not fit the schema is a programming fault.
class Writer {
public:
    explicit Writer(const Schema& schema);
    std::vector<std::uint8_t> Write(const Graph& graph) const;

private:
    const Schema& m_schema;
};

} // namespace engine::nrbf
