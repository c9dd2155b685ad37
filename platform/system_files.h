// SPDX-License-Identifier: GPL-3.0-or-later
// The system's own file calls, in their forms for Windows and POSIX: making
// a file that was not there, writing into one that is, flushing one to the disk, reading a regular
// file at any offset from several threads at once, and naming a file to a
// library that opens files by a narrow name.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace korvane {

// Creates `path` for writing; never opens a file that is already there, so
// a link of that name can't lead the write to another file. `ownerOnly`:
// readable and writable by its owner alone, else as the user's umask
// leaves it. Null on failure, with errno set.
std::FILE* CreateNewFile(const std::filesystem::path& path, bool ownerOnly);

// Opens the existing `path` for writing, as it is: never makes a file of
// that name nor cuts one short. A device or a FIFO takes the bytes as they
// come (a FIFO once a reader has opened it). Null on failure, with errno set.
std::FILE* OpenExistingForWriting(const std::filesystem::path& path);

// Flushes `file` through the system's cache to the disk.
bool FlushToDisk(std::FILE* file);

// Whether `file` can be read at any offset with ReadFileAt: a regular file,
// on a system that reads at offsets without moving a shared position.
bool ReadsAtOffsets(std::FILE* file);

// Reads up to `size` bytes at `at`, fewer only at the file's end; `error`
// is 0 or the errno value of a failure.
std::size_t ReadFileAt(std::FILE* file, char* into, std::size_t size, std::uint64_t at, int& error);

// The name by which `std::fopen` opens the existing file `path`. On Windows
// a narrow name is read in the ANSI code page, which holds few of the
// world's letters: a path it cannot write is named by its short form.
// Nothing when the file has no such name.
std::optional<std::string> NarrowFileName(const std::filesystem::path& path);

}  // namespace korvane
