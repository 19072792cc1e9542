#pragma once

// Replaces the test program's global operator new to count heap allocations while a
// test switches counting on. Include it in exactly one file of a test program.

// A replaced operator new that frees with free() looks mismatched to g++ once inlined; it is not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include <atomic>
#include <cstdlib>
#include <new>

namespace CountingAllocator {
inline std::atomic<bool> counting { false };
inline std::atomic<long> allocations { 0 };
} // namespace CountingAllocator

void* operator new(std::size_t size)
{
    if (CountingAllocator::counting)
        ++CountingAllocator::allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
