// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a test's body in a child process with a mount namespace of its own,
// so it can mount a tiny or read-only file system where a folder is: root
// can write into any folder that is merely without write permission, but
// not into a read-only or full file system.
#pragma once

#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Gives the child's exit status once `mount` has mounted there what the
// test needs, or nothing when nothing can be mounted here.
inline std::optional<int> InOwnMountNamespace(const std::function<bool()>& mount, const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !mount())
            _exit(77);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 77)
        return std::nullopt;
    return WEXITSTATUS(status);
}

// Moves this process into a mount namespace of its own and mounts a tmpfs
// of `size` on a new temporary folder, which it gives; nothing when that
// cannot be done here. Only before any thread starts (a Qt test's main),
// since a namespace is the whole process's.
inline std::optional<std::filesystem::path> OwnTinyFileSystem(const char* size)
{
    char folder[] = "/tmp/korvane-tiny-XXXXXX";
    if (unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || mkdtemp(folder) == nullptr)
        return std::nullopt;
    const std::string options = std::string("size=") + size;
    if (::mount("tmpfs", folder, "tmpfs", 0, options.c_str()) != 0) {
        rmdir(folder);
        return std::nullopt;
    }
    return std::filesystem::path(folder);
}

// Takes the tmpfs of OwnTinyFileSystem away again, with its folder.
inline void RemoveTinyFileSystem(const std::filesystem::path& folder)
{
    umount2(folder.c_str(), MNT_DETACH);
    rmdir(folder.c_str());
}

// Mounts a tmpfs of `size` (as mount's option, e.g. "64k") on `folder`.
inline bool MountTinyFileSystem(const std::filesystem::path& folder, const char* size)
{
    const std::string options = std::string("size=") + size;
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Makes `folder` read-only where it is, by binding it over itself.
inline bool MountReadOnly(const std::filesystem::path& folder)
{
    const char* dir = folder.c_str();
    return ::mount(dir, dir, nullptr, MS_BIND, nullptr) == 0
           && ::mount(nullptr, dir, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// Fills the file system that holds `folder` to its last block.
inline void FillFileSystem(const std::filesystem::path& folder)
{
    if (std::FILE* filler = std::fopen((folder / "filler").c_str(), "wb")) {
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
        }
        // What fits of a last part block goes in too.
        while (std::fputc('x', filler) != EOF && std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }
}
#endif
