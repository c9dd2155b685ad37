// SPDX-License-Identifier: GPL-3.0-or-later
// Room for tens of megabytes of bytes at once — a piece of a report as it
// is read, the table's text as it is cut — left unfilled. Where the system
// offers huge pages (Linux), the room is asked for in them: taking such
// room a 4 KB page at a time costs more in page faults than filling it.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

namespace korvane {

class LargeBuffer {
public:
    LargeBuffer() = default;
    // Throws std::bad_alloc when the room can't be had.
    explicit LargeBuffer(std::size_t size);

    char* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    std::span<char> Span(std::size_t from, std::size_t count) const { return {bytes_.get() + from, count}; }

private:
    struct Free {
        void operator()(char* bytes) const;
    };
    std::unique_ptr<char[], Free> bytes_;
    std::size_t size_ = 0;
};

}  // namespace korvane
