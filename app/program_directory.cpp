// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_directory.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace korvane {

// Asks the system for the running executable's own path and returns its parent folder, falling
// back on argv0 when that fails.
std::filesystem::path ExecutableDirectory(const char* argv0)
{
    std::error_code error;
#ifdef _WIN32
    wchar_t buffer[MAX_PATH * 4];
    // A length equal to the buffer's size means the path was cut short, so it is refused below.
    const DWORD length = GetModuleFileNameW(nullptr, buffer, sizeof buffer / sizeof *buffer);
    if (length > 0 && length < sizeof buffer / sizeof *buffer)
        return std::filesystem::path(std::wstring(buffer, length)).parent_path();
#else
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return self.parent_path();
#endif
    return std::filesystem::absolute(argv0, error).parent_path();
}

}  // namespace korvane
