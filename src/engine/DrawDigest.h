#pragma once

#include "engine/Backend.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

// A digest of what draw commands draw, text included: equal commands, equal
// digests, and two different ones almost never share one.
class DrawDigest {
public:
    static std::uint64_t Of(const DrawCommand& command);
    static std::uint64_t Of(std::span<const DrawCommand> commands);
    static std::uint64_t OfBytes(const void* data, std::size_t size);
};

} // namespace engine
