#include "engine/nrbf/Format.h"

namespace engine::nrbf {

std::optional<std::size_t> PrimitiveSize(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        return 8;
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
    case PrimitiveType::String:
        break;
    }
    return std::nullopt;
}

bool IsPrimitiveTypeCode(std::uint8_t code)
{
    return code >= 1 && code <= 18 && code != 4 && code != 17;
}

namespace {
struct NamedPrimitive {
    PrimitiveType type;
    std::string_view name;
};
constexpr NamedPrimitive SystemNames[] = {
    { PrimitiveType::Boolean, "System.Boolean" }, { PrimitiveType::Byte, "System.Byte" },
    { PrimitiveType::Char, "System.Char" }, { PrimitiveType::Decimal, "System.Decimal" },
    { PrimitiveType::Double, "System.Double" }, { PrimitiveType::Int16, "System.Int16" },
    { PrimitiveType::Int32, "System.Int32" }, { PrimitiveType::Int64, "System.Int64" },
    { PrimitiveType::SByte, "System.SByte" }, { PrimitiveType::Single, "System.Single" },
    { PrimitiveType::TimeSpan, "System.TimeSpan" }, { PrimitiveType::DateTime, "System.DateTime" },
    { PrimitiveType::UInt16, "System.UInt16" }, { PrimitiveType::UInt32, "System.UInt32" },
    { PrimitiveType::UInt64, "System.UInt64" }, { PrimitiveType::String, "System.String" },
};
} // namespace

std::string_view PrimitiveSystemName(PrimitiveType type)
{
    for (const auto& entry : SystemNames)
        if (entry.type == type)
            return entry.name;
    return {};
}

std::optional<PrimitiveType> PrimitiveFromSystemName(std::string_view name)
{
    for (const auto& entry : SystemNames)
        if (entry.name == name)
            return entry.type;
    return std::nullopt;
}

} // namespace engine::nrbf
