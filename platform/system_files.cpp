// SPDX-License-Identifier: GPL-3.0-or-later
#include "system_files.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace korvane {

namespace {

// `fd`, open for writing, as a stream; where that fails, null with `fd`
// closed and errno as the failure left it.
std::FILE* WritingStream(int fd)
{
    // A failed open comes in here as a negative descriptor, so callers can pass the result of
    // their open call straight on and errno still tells why it failed.
    if (fd < 0)
        return nullptr;
#ifdef _WIN32
    std::FILE* file = _fdopen(fd, "wb");
#else
    std::FILE* file = fdopen(fd, "wb");
#endif
    // The stream owns the descriptor only once it exists. On failure the descriptor is still ours
    // and would leak unless closed here.
    if (!file) {
        // Closing may overwrite errno, so the reason the stream failed is kept across it.
        const int error = errno;
#ifdef _WIN32
        _close(fd);
#else
        ::close(fd);
#endif
        errno = error;
    }
    return file;
}

}  // namespace

std::FILE* CreateNewFile(const std::filesystem::path& path, [[maybe_unused]] bool ownerOnly)
{
    errno = 0;
#ifdef _WIN32
    return WritingStream(_wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE));
#else
    // O_EXCL with O_CREAT makes the check and the creation one step: a name already taken, even by
    // a dangling link, fails with EEXIST. The umask trims 0666, so 022 leaves 0644.
    return WritingStream(
        ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, ownerOnly ? 0600 : 0666));
#endif
}

std::FILE* OpenExistingForWriting(const std::filesystem::path& path)
{
    errno = 0;
#ifdef _WIN32
    return WritingStream(_wopen(path.c_str(), _O_WRONLY | _O_BINARY));
#else
    // Without O_CREAT a missing path fails, and without O_TRUNC old bytes stay: 10 bytes written
    // over a file of 100 leave its last 90. O_NOCTTY keeps a terminal opened here from becoming
    // the controlling one.
    return WritingStream(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
#endif
}

bool FlushToDisk(std::FILE* file)
{
    // The order matters: fsync reaches only what the system already holds, so the stream's own
    // buffer must be handed over first.
    if (std::fflush(file) != 0)
        return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

bool ReadsAtOffsets([[maybe_unused]] std::FILE* file)
{
#ifdef _WIN32
    return false;
#else
    struct stat status {};
    // A failing fstat also answers false, as a pipe or a device does.
    return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
#endif
}

std::size_t ReadFileAt([[maybe_unused]] std::FILE* file, [[maybe_unused]] char* into,
                       [[maybe_unused]] std::size_t size, [[maybe_unused]] std::uint64_t at, int& error)
{
    error = 0;
#ifdef _WIN32
    error = ENOSYS;
    return 0;
#else
    const int fd = fileno(file);
    std::size_t got = 0;
    while (got < size) {
        // pread leaves the descriptor's position alone, so threads can share it. It may return
        // less than asked: 60 of 100 bytes at offset 40 lead to a second call for 40 bytes at 100.
        const ssize_t n = pread(fd, into + got, size - got, static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // The bytes read before the failure are still counted, so a caller must look at the
            // error even when the result is not zero.
            error = errno ? errno : EIO;
            return got;
        }
        // Zero bytes means the end of the file: a short count with no error.
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
#endif
}

#ifdef _WIN32
namespace {

// `wide` in the ANSI code page, or nothing when a character has no place in it.
std::optional<std::string> InAnsiCodePage(const std::wstring& wide)
{
    if (wide.empty())
        return std::string();
    BOOL lost = FALSE;
    const int length = static_cast<int>(wide.size());
    // With no output buffer this call only measures. WC_NO_BEST_FIT_CHARS stops a letter from
    // being swapped for a similar one, which would name a different file.
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0, nullptr, &lost);
    if (size <= 0 || lost)
        return std::nullopt;
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, narrow.data(), size, nullptr, &lost);
    return lost ? std::nullopt : std::optional<std::string>(std::move(narrow));
}

}  // namespace
#endif

std::optional<std::string> NarrowFileName(const std::filesystem::path& path)
{
#ifdef _WIN32
    if (auto narrow = InAnsiCodePage(path.native()))
        return narrow;
    // Given no room, the call returns the size with the terminating null, and the second call
    // returns the length without it: 13, then 12. A second result that is not smaller means the
    // name no longer fits.
    const DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (size == 0)
        return std::nullopt;
    std::wstring shortName(size, L'\0');
    const DWORD length = GetShortPathNameW(path.c_str(), shortName.data(), size);
    if (length == 0 || length >= size)
        return std::nullopt;
    shortName.resize(length);
    return InAnsiCodePage(shortName);
#else
    return path.native();
#endif
}

}  // namespace korvane
