/*
 * Looks up schema classes by name and works out which kind of object a member's declared type may
 * refer to.
 */
#include "engine/nrbf/Schema.h"

namespace engine::nrbf {

// A linear scan; the pointer returned points into classes, so changing that vector can invalidate
// it.
const ClassSchema* Schema::Find(std::string_view name) const
{
    for (const auto& c : classes)
        if (c.name == name)
            return &c;
    return nullptr;
}

ReferenceTarget TargetOf(const MemberType& type)
{
    ReferenceTarget target;
    if (type.binary == BinaryType::PrimitiveArray) {
        target.kind = ReferenceTarget::Kind::PrimitiveArray;
        target.primitive = type.primitive;
        return target;
    }
    if (type.binary != BinaryType::Class && type.binary != BinaryType::SystemClass)
        return target;
    std::string_view name = type.className;
    target.system = type.binary == BinaryType::SystemClass;
    // The suffix decides: Class "Category[]" becomes a ClassArray of "Category", while SystemClass
    // "System.DateTime[]" becomes a PrimitiveArray if the element name is a known primitive.
    if (name.ends_with("[]")) {
        auto element = name.substr(0, name.size() - 2);
        if (auto primitive = PrimitiveFromSystemName(element); primitive && target.system) {
            target.kind = ReferenceTarget::Kind::PrimitiveArray;
            target.primitive = *primitive;
            return target;
        }
        target.kind = ReferenceTarget::Kind::ClassArray;
        target.className = std::string(element);
        return target;
    }
    target.kind = ReferenceTarget::Kind::Class;
    target.className = std::string(name);
    return target;
}

} // namespace engine::nrbf
