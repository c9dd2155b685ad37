// SPDX-License-Identifier: GPL-3.0-or-later
// A FIFO made for a test, with a reader on a thread of its own that reads
// it to its end: a save into the FIFO is what the reader gets. A save that
// put a file in the FIFO's place leaves the reader waiting for a writer
// that never comes; a twin name of the FIFO (a hard link) lets it go
// then, with nothing read, so such a save fails the test rather than
// holding it. A reader may stop early, as one that goes away mid-save.
// There are no FIFOs on Windows.
#pragma once

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

class FifoReader {
public:
    // The reader closes the FIFO once it has `readAtMost` bytes or more.
    explicit FifoReader(const std::filesystem::path& fifo, std::size_t readAtMost = std::string::npos)
        : twin_(fifo.string() + ".twin")
    {
        if (mkfifo(fifo.c_str(), 0600) != 0)
            throw std::system_error(errno, std::generic_category(), "mkfifo " + fifo.string());
        std::filesystem::create_hard_link(fifo, twin_);
        reader_ = std::thread([this, readAtMost] {
            const int fd = ::open(twin_.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                done_ = true;
                return;
            }
            char buffer[4096];
            for (ssize_t n; bytes_.size() < readAtMost && (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    break;
                bytes_.append(buffer, static_cast<std::size_t>(n));
            }
            ::close(fd);
            done_ = true;
        });
    }
    ~FifoReader() { Bytes(); }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    // What the reader got, once every writer has closed the FIFO. A writer
    // of our own, opened and closed again until the reader is done, ends a
    // reader still waiting to open; it writes nothing, so a reader that is
    // reading a save's bytes gets them all.
    const std::string& Bytes()
    {
        if (reader_.joinable()) {
            while (!done_) {
                const int fd = ::open(twin_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
                std::this_thread::yield();
            }
            reader_.join();
            std::error_code ignored;
            std::filesystem::remove(twin_, ignored);
        }
        return bytes_;
    }

private:
    std::filesystem::path twin_;
    std::string bytes_;
    std::atomic<bool> done_{false};
    std::thread reader_;
};
#endif
