// SPDX-License-Identifier: GPL-3.0-or-later
// What this program asks of the system about itself, in the forms for Windows
// and POSIX: where it was started from, its arguments, its environment, its
// standard streams, what a write past the file size limit does, and what becomes of
// large blocks of memory let go.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// The folder the running program was started from.
std::filesystem::path ExecutableDirectory(const char* argv0);

// The program's arguments in UTF-8, `argv[0]` first. On Windows they are
// read from the command line as the system keeps it, in UTF-16: `argv`
// holds only what the ANSI code page can write, and a file named in other
// letters would reach the program as question marks.
class Utf8Arguments {
public:
    Utf8Arguments(int argc, char** argv);
    int Count() const { return static_cast<int>(pointers_.size()); }
    const char* const* Values() const { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<const char*> pointers_;
};

// The environment variable `name` as a path; nothing when it is not set
// or empty. On Windows it is read as the system keeps it, in UTF-16.
std::optional<std::filesystem::path> EnvironmentPath(const char* name);

// The standard output and error take bytes as they are written: no CR is
// put before an LF on Windows, so the tables and messages end lines with
// LF as on every other system.
void WriteStandardStreamsAsBytes();

// A write past the file size limit fails like a full disk, with a
// message, instead of ending the program.
void FailWritesPastTheFileSizeLimit();

// A write into a pipe or FIFO whose reader has gone fails with EPIPE, like
// any failed write, instead of ending the program: for the window program,
// whose unsaved work a save cut short would lose. korvane-extract keeps the
// default and ends quietly when its reader goes, as on a pipe.
void FailWritesIntoABrokenPipe();

// Blocks of a megabyte or more are taken from the system each on its own
// and given back whole when freed, as Windows does already: the memory of
// a table of millions of rows let go is the system's again, not kept aside
// for blocks of other sizes.
void GiveLargeBlocksBack();

// While one lives, whatever is written to the standard error goes nowhere:
// for a library that prints its errors itself, which the program then tells
// in its own words.
class SilencedStandardError {
public:
    SilencedStandardError();
    ~SilencedStandardError();
    SilencedStandardError(const SilencedStandardError&) = delete;
    SilencedStandardError& operator=(const SilencedStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace korvane
