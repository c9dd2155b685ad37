// SPDX-License-Identifier: GPL-3.0-or-later
#include "large_buffer.h"

#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace korvane {

LargeBuffer::LargeBuffer(std::size_t size) : size_(size)
{
    void* bytes = nullptr;
#ifdef __linux__
    constexpr std::size_t kHugePage = std::size_t(2) << 20;
    if (size >= kHugePage) {
        // Aligned to whole huge pages, so every page of the room can be one.
        const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
        bytes = std::aligned_alloc(kHugePage, rounded);
        if (bytes)
            madvise(bytes, rounded, MADV_HUGEPAGE);  // only advice: without it the room still works
    } else {
        bytes = std::malloc(size > 0 ? size : 1);
    }
#else
    bytes = std::malloc(size > 0 ? size : 1);
#endif
    if (!bytes)
        throw std::bad_alloc();
    bytes_.reset(static_cast<char*>(bytes));
}

void LargeBuffer::Free::operator()(char* bytes) const
{
    std::free(bytes);
}

}  // namespace korvane
