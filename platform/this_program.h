// SPDX-License-Identifier: GPL-3.0-or-later
// What this program asks of the system about itself, in the forms for Windows
// and POSIX: where it was started from, its environment, its standard
// streams, what a write past the file size limit does, and what becomes of
// large blocks of memory let go.
#pragma once

#include <filesystem>
#include <optional>

namespace korvane {

// The folder the running program was started from.
std::filesystem::path ExecutableDirectory(const char* argv0);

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
