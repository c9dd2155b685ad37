// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reading and safe replacement of a file, with the system's
// reason on failure. Files are open only inside one call.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvane {

// A file could not be read or written; what() is the system's reason and
// Code() its errno value, 0 when there is none.
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& reason, int code = 0) : std::runtime_error(reason), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

std::string ReadFileBytes(const std::filesystem::path& path);

// A file as it stands on disk, its size and the time it was last written:
// what was made of it is made again once either changes.
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    bool operator==(const FileStamp&) const = default;
};
// Nothing where the file cannot be looked at (gone, say).
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

// Hands the file to `chunk` piece by piece, so a large report never has to
// sit in memory twice. A regular file's pieces may be read by several
// threads at once, `readers` at most. Returns the file's size in bytes.
std::uintmax_t ReadFileChunks(const std::filesystem::path& path,
                              const std::function<void(std::string_view)>& chunk,
                              std::size_t chunkSize = std::size_t(1) << 20, unsigned readers = 1);

// Writes `bytes` to a temporary file beside `path`, flushes it to the disk
// and only then renames it over `path`; on any failure `path` is left as it
// was and the temporary file is removed. The temporary file is one made
// for the save, under a name no other file has. A `path` that is a link
// stays one: the file it leads to is replaced. A replaced file's
// permissions stay as they were. A `path` that is a device, a FIFO or a
// socket (itself or through links) is no file to replace: the bytes are
// written straight into it, and a failed write is told all the same.
void ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes);

// Where bytes are handed piece by piece: false when writing them failed.
using ByteSink = std::function<bool(std::string_view bytes)>;

// The same for bytes made as they are written, so they never have to sit
// in memory whole: `write` hands them to the sink it is given, piece by
// piece, and returns false to give up, which leaves `path` as it was.
// Returns whether `path` was replaced.
bool ReplaceFileContents(const std::filesystem::path& path, const std::function<bool(const ByteSink& sink)>& write);

// The same for a file written by name: `write` fills the temporary file
// whose path it is given (a new, empty file made for it).
void ReplaceFileByName(const std::filesystem::path& path,
                       const std::function<void(const std::filesystem::path& temporary)>& write);

// Whether a file could be saved in `folder`: the temporary file a save
// begins with is made there, and removed again.
bool FolderTakesNewFiles(const std::filesystem::path& folder);

}  // namespace korvane
