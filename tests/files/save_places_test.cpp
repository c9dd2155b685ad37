// SPDX-License-Identifier: GPL-3.0-or-later
// Where a save may go: never over a file that is read, and only into a
// folder that takes new files; a device or a FIFO is written into, never
// replaced by a file.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

#include "fifo_reader.h"
#include "file_bytes.h"
#include "mount_namespace.h"
#include "input_files.h"
#include "test_folder.h"
#include "this_program.h"

using namespace korvane;

TEST(SameFile, AnyNameOfAReadFileIsOneOfThem)
{
    TestFolder folder;
    const std::filesystem::path read = folder.Write("a.txt", "report");
    const std::filesystem::path twin = folder.Write("b.txt", "report");
    std::filesystem::create_directory(folder.path() / "sub");
    std::filesystem::create_hard_link(read, folder.path() / "hard.txt");
    struct Case {
        const char* fault;
        std::filesystem::path path;
        std::vector<std::filesystem::path> files;
        bool one;
    };
    std::vector<Case> cases = {
        {"the same path", read, {twin, read}, true},
        {"another spelling of the path", folder.path() / "sub" / ".." / "." / "a.txt", {read}, true},
        {"a hard link to the file read", folder.path() / "hard.txt", {read}, true},
        {"another file with the same contents", twin, {read}, false},
        {"a file not there yet", folder.path() / "new.txt", {read}, false},
        {"a file not there yet, listed too", folder.path() / "new.txt", {folder.path() / "new.txt"}, false},
        {"an empty entry of the list", read, {{}}, false},
        {"nothing read", read, {}, false},
    };
#ifndef _WIN32
    // Windows makes no symbolic links without rights a user seldom has.
    std::filesystem::create_symlink(read, folder.path() / "link.txt");
    cases.push_back({"a link to the file read", folder.path() / "link.txt", {read}, true});
    cases.push_back({"the file a listed link leads to", read, {folder.path() / "link.txt"}, true});
#endif
    for (const auto& c : cases)
        EXPECT_EQ(IsOneOfFiles(c.path, c.files), c.one) << c.fault;
}

TEST(SaveFolder, OnlyAFolderThatTakesNewFiles)
{
    TestFolder folder;
    const std::filesystem::path file = folder.Write("a.txt", "report");
    const struct {
        const char* fault;
        std::filesystem::path folder;
        bool takes;
    } cases[] = {
        {"a folder of the user's", folder.path(), true},
        {"a folder that is not there", folder.path() / "gone", false},
        {"a file, not a folder", file, false},
        {"no folder at all", {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderTakesNewFiles(c.folder), c.takes) << c.fault;
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.txt"}) << "the probe is removed again";
}

#ifndef _WIN32
// An installed program's folder: root may write anywhere but on a read-only file system.
TEST(SaveFolder, NotAReadOnlyFolder)
{
    TestFolder folder;
    const auto status = InOwnMountNamespace([&] { return MountReadOnly(folder.path()); },
                                            [&] { return FolderTakesNewFiles(folder.path()) ? 1 : 0; });
    if (!status)
        GTEST_SKIP() << "no bind mount can be made here";
    EXPECT_EQ(*status, 0);
}
#endif

#ifndef _WIN32
namespace {

// Every way a file is saved: bytes whole (settings, lists, the basin, PDF),
// bytes as they are made (CSV, TSV) and a file made by name (a workbook).
struct Saver {
    const char* fault;
    std::function<void(const std::filesystem::path&)> save;
};
const std::string kTable = "Depth\tVolume\n-5.000\t.0\n";
const Saver kSavers[] = {
    {"bytes whole: the FIFO was renamed over, a file in its place", [](const std::filesystem::path& file) {
         ReplaceFileContents(file, kTable);
     }},
    {"bytes as they are made", [](const std::filesystem::path& file) {
         ReplaceFileContents(file, [](const ByteSink& sink) {
             return sink(kTable.substr(0, 6)) && sink(kTable.substr(6));
         });
     }},
    {"a file made by name: closed and opened again, the FIFO's reader would have stopped at the first close",
     [](const std::filesystem::path& file) {
         ReplaceFileByName(file, [](const std::filesystem::path& temporary) {
             std::ofstream(temporary, std::ios::binary) << kTable;
         });
     }},
};

}  // namespace

TEST(SaveInPlace, AFifoStaysAFifoAndItsReaderGetsTheBytes)
{
    for (const Saver& saver : kSavers)
        for (const bool throughLink : {false, true}) {
            TestFolder folder;
            const std::filesystem::path fifo = folder.path() / "table.fifo";
            const std::filesystem::path named = throughLink ? folder.path() / "link.tsv" : fifo;
            FifoReader reader(fifo);
            if (throughLink)
                std::filesystem::create_symlink(fifo, named);
            saver.save(named);
            EXPECT_EQ(reader.Bytes(), kTable) << saver.fault << (throughLink ? ", through a link" : "");
            EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(fifo))) << saver.fault;
            EXPECT_EQ(std::filesystem::is_symlink(std::filesystem::symlink_status(named)), throughLink);
            EXPECT_EQ(folder.Names().size(), throughLink ? 2u : 1u) << saver.fault << ": nothing else left";
        }
}

// A FIFO whose reader goes away mid-save: the window program ignores the
// broken pipe as it starts, so the save fails with EPIPE and is told as any
// failed save (the broken pipe ended the program, its unsaved work lost).
// The table is larger than a pipe holds, so the save is still writing when
// the reader goes.
TEST(SaveInPlace, AFifoWhoseReaderGoesAwayIsAFailedSave)
{
    FailWritesIntoABrokenPipe();
    const std::string table(std::size_t(4) << 20, 'x');
    const struct {
        const char* fault;
        std::function<void(const std::filesystem::path&)> save;
    } savers[] = {
        {"bytes whole", [&](const std::filesystem::path& file) { ReplaceFileContents(file, table); }},
        {"bytes as they are made", [&](const std::filesystem::path& file) {
             ReplaceFileContents(file, [&](const ByteSink& sink) { return sink(table) && sink(table); });
         }},
    };
    for (const auto& saver : savers) {
        TestFolder folder;
        const std::filesystem::path fifo = folder.path() / "table.fifo";
        FifoReader reader(fifo, 1);
        try {
            saver.save(fifo);
            ADD_FAILURE() << saver.fault << ": a FIFO without a reader took the table";
        } catch (const FileError& error) {
            EXPECT_EQ(error.Code(), EPIPE) << saver.fault << ": " << error.what();
        }
        EXPECT_LT(reader.Bytes().size(), table.size()) << saver.fault;
        EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(fifo))) << saver.fault;
    }
    std::signal(SIGPIPE, SIG_DFL);
}

// A device that takes no byte, as a full disk: the save fails with the
// system's reason, and the device stays one. Copies of the system's null
// and full devices are made in the test's folder (as root, on a file system
// that allows devices), never the system's own.
TEST(SaveInPlace, ADeviceStaysADeviceAndAFailedWriteIsTold)
{
    TestFolder folder;
    const std::filesystem::path null = folder.path() / "null", full = folder.path() / "full";
    if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 || mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "no device can be made here";
    if (std::FILE* probe = std::fopen(null.c_str(), "wb"))
        std::fclose(probe);
    else
        GTEST_SKIP() << "the file system opens no device";
    for (const Saver& saver : kSavers) {
        EXPECT_NO_THROW(saver.save(null)) << saver.fault;
        try {
            saver.save(full);
            ADD_FAILURE() << saver.fault << ": a full device took the table";
        } catch (const FileError& error) {
            EXPECT_EQ(error.Code(), ENOSPC) << saver.fault << ": " << error.what();
        }
        for (const auto& device : {null, full})
            EXPECT_TRUE(std::filesystem::is_character_file(std::filesystem::symlink_status(device)))
                << saver.fault << ": " << device;
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"full", "null"})) << saver.fault;
    }
}
#endif
