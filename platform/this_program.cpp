// SPDX-License-Identifier: GPL-3.0-or-later
#include "this_program.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>
#else
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace korvane {

namespace {

constexpr int kStandardError = 2;

}  // namespace

// The system's own record of the running program comes first; argv0 is only the fallback, taken
// relative to the current directory at the time of the call.
std::filesystem::path ExecutableDirectory(const char* argv0)
{
    std::error_code error;
#ifdef _WIN32
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, sizeof buffer / sizeof *buffer);
    // A length equal to the buffer's size means the path was cut off, so it is not used.
    if (length > 0 && length < sizeof buffer / sizeof *buffer)
        return std::filesystem::path(std::wstring(buffer, length)).parent_path();
#else
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return self.parent_path();
#endif
    return std::filesystem::absolute(argv0, error).parent_path();
}

Utf8Arguments::Utf8Arguments(int argc, char** argv)
{
#ifdef _WIN32
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) {
            const int length = static_cast<int>(std::char_traits<wchar_t>::length(wide[i]));
            std::string& text = texts_.emplace_back();
            // Passing the length explicitly leaves the terminating null out of the measured size,
            // so the string holds the argument's bytes alone.
            text.resize(static_cast<std::size_t>(
                WideCharToMultiByte(CP_UTF8, 0, wide[i], length, nullptr, 0, nullptr, nullptr)));
            WideCharToMultiByte(CP_UTF8, 0, wide[i], length, text.data(), static_cast<int>(text.size()), nullptr,
                                nullptr);
        }
        // One block holds both the array and its strings, so it is freed once, after all of them
        // have been converted.
        LocalFree(wide);
    }
    // The command line as the runtime split it, where the system's own is not at hand.
    if (texts_.size() != static_cast<std::size_t>(argc))
        texts_.assign(argv, argv + argc);
#else
    texts_.assign(argv, argv + argc);
#endif
    // Pointers are taken only once the list of strings is complete: adding a string could move the
    // earlier ones and leave their pointers dangling.
    for (const std::string& text : texts_)
        pointers_.push_back(text.c_str());
}

std::optional<std::filesystem::path> EnvironmentPath(const char* name)
{
#ifdef _WIN32
    const std::wstring wide(name, name + std::char_traits<char>::length(name));
    // A variable set to an empty value counts as not set.
    if (const wchar_t* value = _wgetenv(wide.c_str()); value && *value)
        return std::filesystem::path(value);
#else
    if (const char* value = std::getenv(name); value && *value)
        return std::filesystem::path(value);
#endif
    return std::nullopt;
}

void WriteStandardStreamsAsBytes()
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

void FailWritesPastTheFileSizeLimit()
{
#ifdef SIGXFSZ
    // With the signal ignored, the write itself returns an error, EFBIG, which the caller can
    // report. This holds for the whole process.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

void FailWritesIntoABrokenPipe()
{
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

void GiveLargeBlocksBack()
{
#ifdef __GLIBC__
    // A fixed threshold: glibc would otherwise raise it to 32 MB once a
    // large block is freed, and serve the tables' pieces from its heap.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

SilencedStandardError::SilencedStandardError()
{
    // Text buffered before this point belongs on the real standard error, so it goes out before
    // the switch.
    std::fflush(stderr);
    // The descriptor is redirected, not the stream, so output that bypasses stdio is silenced too,
    // from every thread of the process.
    saved_ = dup(kStandardError);
#ifdef _WIN32
    const int nowhere = open("NUL", O_WRONLY);
#else
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
#endif
    // Without a saved copy the standard error could not be brought back, so in that case it is
    // left as it is.
    if (saved_ >= 0 && nowhere >= 0)
        dup2(nowhere, kStandardError);
    // After dup2 descriptor 2 refers to the null device by itself, and the extra descriptor is no
    // longer needed.
    if (nowhere >= 0)
        close(nowhere);
}

SilencedStandardError::~SilencedStandardError()
{
    // Flushed while still redirected: text left in the buffer would otherwise appear once the real
    // standard error is back.
    std::fflush(stderr);
    if (saved_ >= 0) {
        dup2(saved_, kStandardError);
        close(saved_);
    }
}

}  // namespace korvane
