// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the program run out of memory on demand: while a LimitAllocations
// is alive, every allocation through operator new larger than its limit
// fails with std::bad_alloc, as it would on a machine short of memory.
// Include it in exactly one source file of a test program.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>

namespace allocation_limit {
inline std::atomic<std::size_t> largest{std::numeric_limits<std::size_t>::max()};

inline void* Allocate(std::size_t size)
{
    if (size > largest.load(std::memory_order_relaxed))
        throw std::bad_alloc();
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
}  // namespace allocation_limit

void* operator new(std::size_t size) { return allocation_limit::Allocate(size); }
void* operator new[](std::size_t size) { return allocation_limit::Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

class LimitAllocations {
public:
    explicit LimitAllocations(std::size_t largest) { allocation_limit::largest = largest; }
    ~LimitAllocations() { allocation_limit::largest = std::numeric_limits<std::size_t>::max(); }
    LimitAllocations(const LimitAllocations&) = delete;
    LimitAllocations& operator=(const LimitAllocations&) = delete;
};
