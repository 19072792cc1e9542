#pragma once

#include "engine/nrbf/Graph.h"
#include "engine/nrbf/Schema.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine::nrbf {

// Bounds on what one file may ask of the reader, whatever its length fields claim.
struct Limits {
    std::size_t maxBytes = 1 << 20;
    std::size_t maxRecords = 1 << 16;
    std::size_t maxStringBytes = 1024;
    // Arrays of a class: a run of nulls stands for many elements in a few bytes, so
    // their lengths have caps of their own.
    std::size_t maxArrayLength = 1 << 16;
    std::size_t maxTotalElements = 1 << 18; // all class arrays together, null runs included
    // Arrays of a primitive type carry every element in its own bytes, so the bytes
    // there bound each one's length; all of them together hold at most this many
    // elements (8 bytes each in the graph).
    std::size_t maxPrimitiveElements = 1 << 22;
};

struct Error {
    // What stopped the reader: a fault in the bytes, the end of the bytes, or one of
    // its bounds on what sound bytes may ask (the bytes read until then were sound).
    enum class Cause { Fault,
        End,
        Bound };
    std::size_t offset = 0;
    std::string message;
    Cause cause = Cause::Fault;
    std::string ToString() const; // "byte 123: message"
};

struct ReadResult {
    bool ok = false;
    Graph graph;
    Error error;
};

// A strict reader: it takes only the record types the writer emits, only the
// schema's classes with exactly their members, checks every length, count, id,
// reference and value against the bytes that are there, and stops at the first
// fault with its byte offset. It loops over records and never recurses, and it
// allocates only what the bytes left could really hold.
class Reader {
public:
    explicit Reader(const Schema& schema, Limits limits = {});
    ReadResult Read(std::span<const std::uint8_t> bytes) const;

private:
    const Schema& m_schema;
    Limits m_limits;
};

} // namespace engine::nrbf
