#pragma once

#include "engine/Error.h"

#include <cassert>
#include <optional>
#include <utility>
#include <variant>

namespace engine {

// A value, or the Error that kept it from being made: the one way the save path
// (and whatever else adopts it) says that something failed and why.
template <typename T>
class Expected {
public:
    Expected(T value)
        : m_held(std::in_place_index<0>, std::move(value))
    {
    }
    Expected(Error error)
        : m_held(std::in_place_index<1>, std::move(error))
    {
    }

    bool has_value() const { return m_held.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value()
    {
        assert(has_value());
        return *std::get_if<0>(&m_held);
    }
    const T& value() const
    {
        assert(has_value());
        return *std::get_if<0>(&m_held);
    }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const
    {
        assert(!has_value());
        return *std::get_if<1>(&m_held);
    }

private:
    std::variant<T, Error> m_held;
};

// Done, or the Error that stopped it.
template <>
class Expected<void> {
public:
    Expected() = default;
    Expected(Error error)
        : m_error(std::move(error))
    {
    }

    bool has_value() const { return !m_error; }
    explicit operator bool() const { return has_value(); }

    const Error& error() const
    {
        assert(m_error);
        return *m_error;
    }

private:
    std::optional<Error> m_error;
};

} // namespace engine
