#pragma once

#include "engine/nrbf/Format.h"
#include "engine/nrbf/Schema.h"

#include <bit>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine::nrbf {

// One member value or array element: null, an inline primitive (raw bits, little
// end first as in the file) or a reference to another object of the graph.
struct Value {
    enum class Kind : std::uint8_t { Null,
        Primitive,
        Reference };
    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::Int32;
    std::uint64_t bits = 0;
    std::size_t object = 0; // index into Graph::objects

    static Value Null() { return {}; }
    static Value Ref(std::size_t index) { return { Kind::Reference, {}, 0, index }; }
    static Value Raw(PrimitiveType type, std::uint64_t bits) { return { Kind::Primitive, type, bits, 0 }; }
    static Value Int32(std::int32_t v) { return Raw(PrimitiveType::Int32, static_cast<std::uint32_t>(v)); }
    static Value Single(float v) { return Raw(PrimitiveType::Single, std::bit_cast<std::uint32_t>(v)); }
    static Value Boolean(bool v) { return Raw(PrimitiveType::Boolean, v ? 1 : 0); }
    static Value DateTime(std::uint64_t binary) { return Raw(PrimitiveType::DateTime, binary); }

    bool IsNull() const { return kind == Kind::Null; }
    std::int32_t AsInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
    float AsSingle() const { return std::bit_cast<float>(static_cast<std::uint32_t>(bits)); }
    bool AsBoolean() const { return bits != 0; }

    bool operator==(const Value&) const = default;
};

struct ClassObject {
    std::string className;
    bool system = false;
    std::size_t library = 0;    // index into Graph::libraries; unused for system classes
    std::vector<Value> members; // in the schema's member order
    bool operator==(const ClassObject&) const = default;
};

// An array of one primitive type; each value holds the raw bits of one element.
struct PrimitiveArray {
    PrimitiveType type = PrimitiveType::Int32;
    std::vector<std::uint64_t> values;
    bool operator==(const PrimitiveArray&) const = default;
};

// A single-dimension array of a class: each element is null or a reference.
struct ClassArray {
    std::string elementClass;
    bool system = false;
    std::size_t library = 0;
    std::vector<Value> elements;
    bool operator==(const ClassArray&) const = default;
};

struct Object {
    std::variant<ClassObject, PrimitiveArray, ClassArray> data;
    std::int32_t id = 0;    // the id the file gave it (reader only)
    std::size_t offset = 0; // where its record starts in the file (reader only)
};

// An object graph: what the writer is given and what the reader produces.
struct Graph {
    std::vector<std::string> libraries;
    std::vector<Object> objects;
    std::size_t root = 0;

    std::size_t Add(Object object)
    {
        objects.push_back(std::move(object));
        return objects.size() - 1;
    }
};

} // namespace engine::nrbf
