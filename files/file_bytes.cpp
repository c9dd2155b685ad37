// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <system_error>
#include <vector>

#include "large_buffer.h"
#include "system_files.h"
#include "work_threads.h"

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

// Creates `path` for writing (CreateNewFile); the system's reason on failure.
FileHandle CreateNew(const std::filesystem::path& path, bool ownerOnly)
{
    FileHandle file(CreateNewFile(path, ownerOnly));
    if (!file)
        ThrowSystemError(errno ? errno : EIO);
    return file;
}

// Copying a large piece out of the system's file cache is work a single
// thread does at a few gigabytes a second; a slice of it for each of
// `readers` threads reads the piece in a fraction of that. Hands on the
// pieces as ReadFileChunks does.
std::uintmax_t ReadChunksAtOnce(std::FILE* file, const LargeBuffer& buffer, unsigned readers,
                                const std::function<void(std::string_view)>& chunk)
{
    constexpr std::size_t kAlign = 64 << 10;
    const std::size_t slice = (buffer.size() / readers + kAlign - 1) / kAlign * kAlign;
    std::vector<std::size_t> got(readers);
    std::vector<int> errors(readers);
    std::uint64_t at = 0;
    for (;;) {
        const auto read = [&](unsigned i) {
            const std::size_t from = std::min(buffer.size(), i * slice);
            const std::size_t size = std::min(buffer.size(), from + slice) - from;
            errors[i] = 0;
            got[i] = ReadFileAt(file, buffer.data() + from, size, at + from, errors[i]);
        };
        RunAtOnce(readers, [&](std::size_t i) { read(static_cast<unsigned>(i)); });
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
        at += size;
        if (size < buffer.size())
            return static_cast<std::uintmax_t>(at);
    }
}

}  // namespace

std::uintmax_t ReadFileChunks(const std::filesystem::path& path,
                              const std::function<void(std::string_view)>& chunk, std::size_t chunkSize,
                              unsigned readers)
{
    const FileHandle file = Open(path, "rb");
    const std::size_t kChunk = chunkSize;
    const LargeBuffer buffer(kChunk);
    if (readers > 1 && ReadsAtOffsets(file.get()))
        return ReadChunksAtOnce(file.get(), buffer, readers, chunk);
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

std::optional<FileStamp> StampOf(const std::filesystem::path& path)
{
    std::error_code error;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    stamp.written = std::filesystem::last_write_time(path, error);
    if (error)
        return std::nullopt;
    return stamp;
}

std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::string bytes;
    ReadFileChunks(path, [&](std::string_view chunk) { bytes.append(chunk); });
    return bytes;
}

namespace {

// The file a save replaces: where `path` is a link, the file it leads to,
// so the link stays and its target gets the new contents.
std::filesystem::path FileToReplace(const std::filesystem::path& path)
{
    constexpr int kMostLinks = 40;  // as the system follows them
    std::filesystem::path target = path;
    for (int links = 0; links < kMostLinks; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error)))
            break;
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error)
            break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

// Where a save's bytes go: mostly a new temporary file beside the target,
// under a name no user file has: the target's own name, a random part and
// ".saving", tried again on a clash. While the target is there, the
// temporary file is readable by its owner only until it takes the target's
// permissions. `inPlace`: the target itself, written straight.
struct Temporary {
    std::filesystem::path path;
    FileHandle file;
    std::optional<std::filesystem::perms> permissions;  // the replaced file's
    bool inPlace = false;
};

// A device, a FIFO or a socket, as the name leads to it through any links:
// a file renamed over it would take its place, and what it has been given
// cannot be taken back anyway, so its bytes go straight into it.
bool WrittenInPlace(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)
           && !std::filesystem::is_directory(status);
}

Temporary OpenInPlace(const std::filesystem::path& path)
{
    FileHandle file(OpenExistingForWriting(path));
    if (!file)
        ThrowSystemError(errno ? errno : EIO);
    return {path, std::move(file), std::nullopt, true};
}

// A regular file's bytes are on the disk before it takes the old file's
// place; a device or a FIFO has them once they are handed to it, and has
// no disk to flush them to.
bool Flush(const Temporary& temporary, std::FILE* file)
{
    return temporary.inPlace ? std::fflush(file) == 0 : FlushToDisk(file);
}

Temporary CreateTemporaryBeside(const std::filesystem::path& target)
{
    constexpr int kTries = 100;
    constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::error_code error;
    const std::filesystem::file_status replaced = std::filesystem::status(target, error);
    std::optional<std::filesystem::perms> permissions;
    if (!error && std::filesystem::is_regular_file(replaced))
        permissions = replaced.permissions();
    std::random_device entropy;
    std::mt19937 random(entropy());
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::string part(8, ' ');
        for (char& c : part)
            c = kLetters[letter(random)];
        std::filesystem::path temporary = target;
        temporary += "." + part + ".saving";
        try {
            return {temporary, CreateNew(temporary, permissions.has_value()), permissions};
        } catch (const FileError& clash) {
            if (clash.Code() != EEXIST)
                throw;
        }
    }
    ThrowSystemError(EEXIST);
}

// Gives the temporary file the replaced file's permissions, then puts it in
// the replaced file's place.
void RenameOver(const Temporary& temporary, const std::filesystem::path& target)
{
    std::error_code error;
#ifndef _WIN32
    if (temporary.permissions)
        std::filesystem::permissions(temporary.path, *temporary.permissions, error);
    if (error)
        throw FileError(error.message(), error.value());
#endif
    std::filesystem::rename(temporary.path, target, error);
    if (error)
        throw FileError(error.message(), error.value());
}

}  // namespace

namespace {

// The one way a file is replaced: `fill` writes the new contents into the
// temporary file made beside the file replaced, flushed to the disk, and
// says whether they are whole; only then does the temporary file take the
// replaced file's place. Whatever goes wrong, it is removed again. A
// device or a FIFO is written straight (WrittenInPlace).
bool Replace(const std::filesystem::path& path, const std::function<bool(Temporary& temporary)>& fill)
{
    if (WrittenInPlace(path)) {
        Temporary straight = OpenInPlace(path);
        return fill(straight);
    }
    const std::filesystem::path target = FileToReplace(path);
    Temporary temporary = CreateTemporaryBeside(target);
    std::error_code ignored;
    try {
        if (!fill(temporary)) {
            std::filesystem::remove(temporary.path, ignored);
            return false;
        }
        RenameOver(temporary, target);
        return true;
    } catch (...) {
        std::filesystem::remove(temporary.path, ignored);
        throw;
    }
}

// Hands `write`'s bytes to the temporary file, flushed and closed; every
// write, the flush and the close are checked. Returns whether `write` made
// them whole.
bool WriteBytes(Temporary& temporary, const std::function<bool(const ByteSink& sink)>& write)
{
    FileHandle file = std::move(temporary.file);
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
        written = Flush(temporary, file.get());
        writeError = errno;
    }
    // A full disk may show only when the last buffer goes out at close.
    written = std::fclose(file.release()) == 0 && written;
    if (!written)
        ThrowSystemError(writeError ? writeError : (errno ? errno : EIO));
    return complete;
}

// A library that makes its file by name cannot be given a device or a
// FIFO to make: it makes a scratch file in the system's temporary folder,
// whose bytes then go on into the device.
bool WriteByNameInPlace(Temporary& device, const std::function<void(const std::filesystem::path& temporary)>& write)
{
    Temporary scratch = CreateTemporaryBeside(std::filesystem::temp_directory_path() / "korvane");
    scratch.file.reset();
    std::error_code ignored;
    try {
        write(scratch.path);
        WriteBytes(device, [&](const ByteSink& sink) {
            bool handed = true;
            ReadFileChunks(scratch.path, [&](std::string_view chunk) { handed = handed && sink(chunk); });
            return handed;
        });
    } catch (...) {
        std::filesystem::remove(scratch.path, ignored);
        throw;
    }
    std::filesystem::remove(scratch.path, ignored);
    return true;
}

}  // namespace

void ReplaceFileByName(const std::filesystem::path& path,
                       const std::function<void(const std::filesystem::path& temporary)>& write)
{
    Replace(path, [&](Temporary& temporary) {
        if (temporary.inPlace)
            return WriteByNameInPlace(temporary, write);
        std::fclose(temporary.file.release());
        write(temporary.path);
        const FileHandle file = Open(temporary.path, "rb+");
        if (!FlushToDisk(file.get()))
            ThrowSystemError(errno ? errno : EIO);
        return true;
    });
}

bool ReplaceFileContents(const std::filesystem::path& path, const std::function<bool(const ByteSink& sink)>& write)
{
    return Replace(path, [&](Temporary& temporary) { return WriteBytes(temporary, write); });
}

void ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes)
{
    ReplaceFileContents(path, [bytes](const ByteSink& sink) { return sink(bytes); });
}

bool FolderTakesNewFiles(const std::filesystem::path& folder)
{
    if (folder.empty())
        return false;
    try {
        Temporary probe = CreateTemporaryBeside(folder / "korvane");
        probe.file.reset();
        std::error_code ignored;
        std::filesystem::remove(probe.path, ignored);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

}  // namespace korvane
