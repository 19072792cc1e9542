#pragma once

// Counts every heap allocation of the benchmark program by replacing the global
// operator new. Include it in exactly one file of a program (each benchmark is one).

#include <atomic>
#include <cstdlib>
#include <new>

namespace AllocationCounter {
inline std::atomic<long long> count { 0 };
inline long long Now() { return count.load(std::memory_order_relaxed); }
} // namespace AllocationCounter

// Every form forwards to the plain pair, malloc and free behind them. The plain pair
// is kept out of line: inlined where a benchmark allocates, the compiler would see a
// malloc() given back through an operator delete, or a free() of memory from an
// operator new, and take the pair for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    AllocationCounter::count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
