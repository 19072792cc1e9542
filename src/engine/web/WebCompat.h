#pragma once

// What the browser build's C++ library (emscripten's libc++ of the LLVM 14 era)
// lacks of C++20, filled in here and nowhere else. Only the web build sees this
// header: its compile line includes it in front of every source, and puts the
// `compat` folder (a <coroutine> and a <source_location> that lead here) on the
// include path.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <experimental/coroutine>
#include <system_error>
#include <type_traits>

namespace std {

// The C++20 coroutine names, from the experimental header the library does have.
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::noop_coroutine_promise;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}

// The shortest text that reads back as the same float, as the standard's
// to_chars(first, last, float) gives: the fewest significant digits that round-trip.
inline to_chars_result to_chars(char* first, char* last, float value) noexcept
{
    char text[32];
    int length = 0;
    for (int digits = 1; digits <= 9; ++digits) {
        length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value || value != value)
            break;
    }
    if (length <= 0 || length > last - first)
        return { last, errc::value_too_large };
    std::memcpy(first, text, static_cast<size_t>(length));
    return { first + length, errc {} };
}

// Where a call was written, from the compiler's own builtins.
struct source_location {
    static constexpr source_location current(const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
        unsigned line = __builtin_LINE(), unsigned column = __builtin_COLUMN()) noexcept
    {
        source_location where;
        where.m_file = file;
        where.m_function = function;
        where.m_line = line;
        where.m_column = column;
        return where;
    }
    constexpr const char* file_name() const noexcept { return m_file; }
    constexpr const char* function_name() const noexcept { return m_function; }
    constexpr unsigned line() const noexcept { return m_line; }
    constexpr unsigned column() const noexcept { return m_column; }

private:
    const char* m_file = "";
    const char* m_function = "";
    unsigned m_line = 0;
    unsigned m_column = 0;
};

} // namespace std
