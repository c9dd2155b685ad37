// SPDX-License-Identifier: GPL-3.0-or-later
// Where a save may go: never over a file that is read, and only into a
// folder that takes new files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "mount_namespace.h"
#include "input_files.h"
#include "test_folder.h"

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
