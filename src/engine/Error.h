#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace engine {

// Why something could not be done, in words for the player or the log, and where in
// the bytes a reading stopped when it was a reading that did.
struct Error {
    // What stopped a reader: a fault in the bytes, their end, or one of its bounds on
    // what sound bytes may ask (everything read until then was sound).
    enum class Cause { Fault,
        End,
        Bound };

    Error() = default;
    explicit Error(std::string why, std::optional<std::size_t> at = std::nullopt, Cause stop = Cause::Fault)
        : message(std::move(why))
        , offset(at)
        , cause(stop)
    {
    }

    std::string message;
    std::optional<std::size_t> offset;
    Cause cause = Cause::Fault;

    // "byte 123: message", or the message alone when no byte is named.
    std::string ToString() const
    {
        return offset ? "byte " + std::to_string(*offset) + ": " + message : message;
    }
};

} // namespace engine
