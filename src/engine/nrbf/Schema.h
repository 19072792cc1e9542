#pragma once

#include "engine/nrbf/Format.h"

#include <string>
#include <vector>

namespace engine::nrbf {

// The declared type of a member, as a class record lists it. `className` is the
// extra information of SystemClass and Class members; an array of a class is named
// with "[]" (e.g. "Category[]"), and an array of a primitive may also be named as a
// system class ("System.DateTime[]"), which is how Mono declares it.
struct MemberType {
    BinaryType binary = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32; // Primitive and PrimitiveArray only
    std::string className;                          // SystemClass and Class only

    static MemberType Of(PrimitiveType type) { return { BinaryType::Primitive, type, {} }; }
    static MemberType ArrayOf(PrimitiveType type) { return { BinaryType::PrimitiveArray, type, {} }; }
    static MemberType ClassNamed(std::string name) { return { BinaryType::Class, {}, std::move(name) }; }
    static MemberType SystemClassNamed(std::string name) { return { BinaryType::SystemClass, {}, std::move(name) }; }

    bool operator==(const MemberType&) const = default;
};

struct MemberSchema {
    std::string name;
    MemberType type;
};

struct ClassSchema {
    std::string name;
    bool system = false; // a system class (no library), e.g. List`1
    std::vector<MemberSchema> members;
};

// The classes a file may hold: the reader refuses every other class and every
// deviation from these member lists; the writer takes member types from here.
struct Schema {
    std::vector<ClassSchema> classes;
    std::string rootClass;

    const ClassSchema* Find(std::string_view name) const;
};

// What an object referenced through a member of `type` must be.
struct ReferenceTarget {
    enum class Kind { Class,
        PrimitiveArray,
        ClassArray,
        Invalid } kind
        = Kind::Invalid;
    PrimitiveType primitive = PrimitiveType::Int32; // PrimitiveArray
    std::string className;                          // Class, and the element class of ClassArray
    bool system = false;
};
ReferenceTarget TargetOf(const MemberType& type);

} // namespace engine::nrbf
