// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "large_buffer.h"

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace korvane {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void ThrowSystemError(int error)
{
    throw FileError(std::generic_category().message(error), error);
}

FileHandle Open(const std::filesystem::path& path, const char* mode)
{
    errno = 0;
#ifdef _WIN32
    const std::wstring wideMode(mode, mode + std::strlen(mode));
    FileHandle file(_wfopen(path.c_str(), wideMode.c_str()));
#else
    FileHandle file(std::fopen(path.c_str(), mode));
#endif
    if (!file)
        ThrowSystemError(errno ? errno : ENOENT);
    return file;
}

// Creates `path` for writing; never opens a file that is already there, so
// a link of that name can't lead the write to another file.
FileHandle CreateNew(const std::filesystem::path& path)
{
    errno = 0;
#ifdef _WIN32
    const int fd = _wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    FileHandle file(fd >= 0 ? _fdopen(fd, "wb") : nullptr);
    const auto closeDescriptor = [fd] { _close(fd); };
#else
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
    FileHandle file(fd >= 0 ? fdopen(fd, "wb") : nullptr);
    const auto closeDescriptor = [fd] { ::close(fd); };
#endif
    if (!file) {
        const int error = errno ? errno : EIO;
        if (fd >= 0)
            closeDescriptor();
        ThrowSystemError(error);
    }
    return file;
}

bool FlushToDisk(std::FILE* file)
{
    if (std::fflush(file) != 0)
        return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

#ifndef _WIN32
// Reads up to `size` bytes at `at`, fewer only at the file's end; 0 or an
// errno value in `error`.
std::size_t ReadAt(int fd, char* into, std::size_t size, off_t at, int& error)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = pread(fd, into + got, size - got, at + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno ? errno : EIO;
            return got;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

// Copying a large piece out of the system's file cache is work a single
// thread does at a few gigabytes a second; a slice of it for each of
// `readers` threads reads the piece in a fraction of that. Hands on the
// pieces as ReadFileChunks does.
std::uintmax_t ReadChunksAtOnce(int fd, const LargeBuffer& buffer, unsigned readers,
                                const std::function<void(std::string_view)>& chunk)
{
    constexpr std::size_t kAlign = 64 << 10;
    const std::size_t slice = (buffer.size() / readers + kAlign - 1) / kAlign * kAlign;
    std::vector<std::size_t> got(readers);
    std::vector<int> errors(readers);
    off_t at = 0;
    for (;;) {
        const auto read = [&](unsigned i) {
            const std::size_t from = std::min(buffer.size(), i * slice);
            const std::size_t size = std::min(buffer.size(), from + slice) - from;
            errors[i] = 0;
            got[i] = ReadAt(fd, buffer.data() + from, size, at + static_cast<off_t>(from), errors[i]);
        };
        {
            std::vector<std::jthread> threads;
            for (unsigned i = 1; i < readers; ++i) {
                try {
                    threads.emplace_back(read, i);
                } catch (const std::system_error&) {
                    read(i);
                }
            }
            read(0);
        }
        // The piece runs up to the first slice that came back short: the
        // file's end, unless the file grew meanwhile, and then the next
        // piece starts there.
        std::size_t size = 0;
        for (unsigned i = 0; i < readers; ++i) {
            if (errors[i])
                ThrowSystemError(errors[i]);
            size += got[i];
            if (size < std::min(buffer.size(), (i + 1) * slice))
                break;
        }
        if (size > 0)
            chunk(std::string_view(buffer.data(), size));
        at += static_cast<off_t>(size);
        if (size < buffer.size())
            return static_cast<std::uintmax_t>(at);
    }
}
#endif

}  // namespace

std::uintmax_t ReadFileChunks(const std::filesystem::path& path,
                              const std::function<void(std::string_view)>& chunk, std::size_t chunkSize,
                              [[maybe_unused]] unsigned readers)
{
    const FileHandle file = Open(path, "rb");
    const std::size_t kChunk = chunkSize;
    const LargeBuffer buffer(kChunk);
#ifndef _WIN32
    struct stat status {};
    if (readers > 1 && fstat(fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode))
        return ReadChunksAtOnce(fileno(file.get()), buffer, readers, chunk);
#endif
    std::uintmax_t total = 0;
    for (;;) {
        errno = 0;
        const std::size_t got = std::fread(buffer.data(), 1, kChunk, file.get());
        if (got > 0) {
            total += got;
            chunk(std::string_view(buffer.data(), got));
        }
        if (got < kChunk) {
            if (std::ferror(file.get()))
                ThrowSystemError(errno ? errno : EIO);
            return total;
        }
    }
}

std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::string bytes;
    ReadFileChunks(path, [&](std::string_view chunk) { bytes.append(chunk); });
    return bytes;
}

namespace {

std::filesystem::path TemporaryBeside(const std::filesystem::path& path)
{
    std::filesystem::path temporary = path;
    temporary += ".saving";
    // A temporary file left by a save that was cut short is removed (a link
    // itself, not what it points to); anything else of that name blocks the
    // save and is left alone.
    std::error_code ignored;
    const auto stale = std::filesystem::symlink_status(temporary, ignored).type();
    if (stale == std::filesystem::file_type::regular || stale == std::filesystem::file_type::symlink)
        std::filesystem::remove(temporary, ignored);
    return temporary;
}

void RenameOver(const std::filesystem::path& temporary, const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
        throw FileError(error.message(), error.value());
}

}  // namespace

void ReplaceFileByName(const std::filesystem::path& path,
                       const std::function<void(const std::filesystem::path& temporary)>& write)
{
    const std::filesystem::path temporary = TemporaryBeside(path);
    bool created = false;
    std::error_code ignored;
    try {
        std::fclose(CreateNew(temporary).release());
        created = true;
        write(temporary);
        {
            FileHandle file = Open(temporary, "rb+");
            if (!FlushToDisk(file.get()))
                ThrowSystemError(errno ? errno : EIO);
        }
        RenameOver(temporary, path);
    } catch (...) {
        if (created)
            std::filesystem::remove(temporary, ignored);
        throw;
    }
}

bool ReplaceFileContents(const std::filesystem::path& path, const std::function<bool(const ByteSink& sink)>& write)
{
    const std::filesystem::path temporary = TemporaryBeside(path);
    std::error_code ignored;
    bool created = false;
    try {
        {
            FileHandle file = CreateNew(temporary);
            created = true;
            int writeError = 0;
            bool written = true;
            const bool complete = write([&](std::string_view bytes) {
                errno = 0;
                written = written && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
                if (!written && writeError == 0)
                    writeError = errno ? errno : EIO;
                return written;
            });
            if (written && complete) {
                errno = 0;
                written = FlushToDisk(file.get());
                writeError = errno;
            }
            // A full disk may show only when the last buffer goes out at close.
            written = std::fclose(file.release()) == 0 && written;
            if (!written)
                ThrowSystemError(writeError ? writeError : (errno ? errno : EIO));
            if (!complete) {
                std::filesystem::remove(temporary, ignored);
                return false;
            }
        }
        RenameOver(temporary, path);
        return true;
    } catch (...) {
        if (created)
            std::filesystem::remove(temporary, ignored);
        throw;
    }
}

void ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes)
{
    ReplaceFileContents(path, [bytes](const ByteSink& sink) { return sink(bytes); });
}

}  // namespace korvane
