// SPDX-License-Identifier: GPL-3.0-or-later
// Makes replacing one file fail while it lives, as it fails for a user:
// on Windows the file is held open without delete sharing, as a program
// that has it open holds it; elsewhere this process may write no byte to
// any file (a file size limit of 0, its signal ignored, so a write reports
// "File too large"), which root's rights do not lift as they lift a
// folder's permissions.
#pragma once

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>

#include <csignal>
#endif

class SavesFail {
public:
    explicit SavesFail([[maybe_unused]] const std::filesystem::path& file)
    {
#ifdef _WIN32
        held_ = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
#else
        getrlimit(RLIMIT_FSIZE, &before_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = before_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
#endif
    }
    ~SavesFail()
    {
#ifdef _WIN32
        if (held_ != INVALID_HANDLE_VALUE)
            CloseHandle(held_);
#else
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_);
#endif
    }
    SavesFail(const SavesFail&) = delete;
    SavesFail& operator=(const SavesFail&) = delete;

private:
#ifdef _WIN32
    HANDLE held_ = INVALID_HANDLE_VALUE;
#else
    rlimit before_{};
    void (*signal_)(int) = SIG_DFL;
#endif
};
