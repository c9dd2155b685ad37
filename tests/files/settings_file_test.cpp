// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "settings_file.h"

#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif
#include "mount_namespace.h"
#include "saves_fail.h"
#include "test_folder.h"

using namespace korvane;

namespace {

using Applied = std::vector<std::pair<int, int>>;

// Gathers each applied pair in the order of the calls, so a test can check the result and also
// what had been applied before a load failed.
std::pair<bool, Applied> Load(const TestFolder& folder)
{
    Applied applied;
    const bool ok = LoadColumnSettings(folder.path(), [&](int index, std::int16_t value) {
        applied.emplace_back(index, value);
    });
    return {ok, applied};
}

// The exact bytes a save of 40 and 60 must give. The quotes are part of the file, and each line,
// the last one too, ends in CR LF.
const std::string kWritten40And60 = "\"[ TextCol_1 ]\"\r\n40\r\n\"[ TextCol_2 ]\"\r\n60\r\n";

}  // namespace

TEST(SettingsFile, SaveWritesTheFourLines)
{
    TestFolder folder;
    ASSERT_TRUE(SaveColumnSettings(folder.path(), 40, 60));
    EXPECT_EQ(folder.Read("settings.ini"), kWritten40And60);
    // Each label is 15 characters with its quotes, its value 2, and each of their two line ends 2
    // more: 21 bytes a column, 42 for both.
    EXPECT_EQ(kWritten40And60.size(), 42u);
    // The second save goes over an existing file. A negative number is written as it is: the save
    // does not check the range.
    ASSERT_TRUE(SaveColumnSettings(folder.path(), -3, 7));
    EXPECT_EQ(folder.Read("settings.ini"), "\"[ TextCol_1 ]\"\r\n-3\r\n\"[ TextCol_2 ]\"\r\n7\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
        << "no temporary file is left behind";
}

TEST(SettingsFile, LoadAppliesEveryValueInFileOrder)
{
    // Each row is a whole file and what loading it must give; `fault` is printed with a mismatch,
    // to tell which row failed.
    const struct {
        const char* fault;
        std::string contents;
        bool ok;
        // Pairs applied before a failure count as well: with a trailing label the load fails, yet
        // {2, 25} was already handed over. Values are rounded to 16-bit integers, a half to the
        // even side: 12.5 gives 12, 13.5 gives 14. 40000 is past 32767, so it fails and nothing is
        // applied.
        Applied applied;
    } cases[] = {
        {"the saved file reads back", kWritten40And60, true, {{1, 40}, {2, 60}}},
        {"a missing label leaves that column alone", "\"[ TextCol_2 ]\"\r\n25\r\n", true, {{2, 25}}},
        {"labels in either order", "\"[ TextCol_2 ]\"\r\n5\r\n\"[ TextCol_1 ]\"\r\n3\r\n", true, {{2, 5}, {1, 3}}},
        {"a repeated label is applied each time", "\"[ TextCol_1 ]\"\r\n5\r\n\"[ TextCol_1 ]\"\r\n6\r\n", true,
         {{1, 5}, {1, 6}}},
        {"unquoted labels still match", "[ TextCol_1 ]\r\n15\r\n[ TextCol_2 ]\r\n35\r\n", true, {{1, 15}, {2, 35}}},
        {"a half goes to the even neighbour", "\"[ TextCol_1 ]\"\r\n12.5\r\n\"[ TextCol_2 ]\"\r\n13.5\r\n", true,
         {{1, 12}, {2, 14}}},
        {"an empty file applies nothing", "", true, {}},
        {"other items are ignored", "hello\r\n1,2\r\n\r\n", true, {}},
        {"LF line ends are read too", "\"[ TextCol_1 ]\"\n9\n", true, {{1, 9}}},
        {"a trailing label fails", "\"[ TextCol_2 ]\"\r\n25\r\n\"[ TextCol_1 ]\"\r\n", false, {{2, 25}}},
        {"a value outside 16 bits fails", "\"[ TextCol_1 ]\"\r\n40000\r\n", false, {}},
        {"a value too large for a double fails", "\"[ TextCol_1 ]\"\r\n1e400\r\n", false, {}},
        {"a non-numeric value reads as 0", "\"[ TextCol_1 ]\"\r\nabc\r\n", true, {{1, 0}}},
        {"a negative value is applied for the window to refuse", "\"[ TextCol_1 ]\"\r\n-5\r\n", true, {{1, -5}}},
        {"garbage with a label in it", "\x01\xFEgarbage,\"[ TextCol_2 ]\",7,\xFF\r\n", true, {{2, 7}}},
    };
    for (const auto& c : cases) {
        // A new folder for each row, so no row can read the file of the one before.
        TestFolder folder;
        folder.Write("settings.ini", c.contents);
        const auto [ok, applied] = Load(folder);
        EXPECT_EQ(ok, c.ok) << c.fault;
        EXPECT_EQ(applied, c.applied) << c.fault;
    }
}

TEST(SettingsFile, LoadFailsWhenApplyRefusesOrTheFileIsMissing)
{
    TestFolder folder;
    // The folder is still empty here: a missing file makes the load return false, not throw.
    EXPECT_FALSE(Load(folder).first);
    folder.Write("settings.ini", kWritten40And60);
    Applied applied;
    // An exception from the callback must come back as false and not leave the load. Column 1
    // comes first in the file, so it has been applied by the time column 2 is refused, and it is
    // not undone.
    EXPECT_FALSE(LoadColumnSettings(folder.path(), [&](int index, std::int16_t value) {
        if (index == 2)
            throw std::out_of_range("refused");
        applied.emplace_back(index, value);
    }));
    EXPECT_EQ(applied, (Applied{{1, 40}}));
}

TEST(SettingsFile, ExistsOnlyUnderTheExactName)
{
    TestFolder none, otherCase, exact, folderOfThatName;
    EXPECT_FALSE(SettingsFileExists(none.path()));
    // Where the file system ignores case this file opens as settings.ini,
    // but its stored name still differs.
    otherCase.Write("Settings.ini", kWritten40And60);
#ifdef _WIN32
    // Checks the ground the next expectation stands on: the file does open under the lower-case
    // name, so only a look at the stored name can tell the two apart.
    ASSERT_TRUE(std::filesystem::exists(otherCase.path() / "settings.ini")) << "this file system keeps case";
#endif
    EXPECT_FALSE(SettingsFileExists(otherCase.path()));
    exact.Write("settings.ini", kWritten40And60);
    EXPECT_TRUE(SettingsFileExists(exact.path()));
    std::filesystem::create_directory(folderOfThatName.path() / "settings.ini");
    EXPECT_FALSE(SettingsFileExists(folderOfThatName.path())) << "a folder of that name is no settings file";
}

TEST(SettingsFile, LivesInTheProgramsFolder)
{
    const std::filesystem::path programDir = std::filesystem::path("korvane") / "bin";
    // Only the path is put together; neither folder has to exist.
    EXPECT_EQ(SettingsPath(programDir), programDir / "settings.ini");
#ifdef _WIN32
    // The native form shows the separator that was put in, which the comparison of paths above
    // does not.
    EXPECT_EQ(SettingsPath(programDir).native(), L"korvane\\bin\\settings.ini");
#else
    EXPECT_EQ(SettingsPath(programDir).native(), "korvane/bin/settings.ini");
#endif
}

TEST(SettingsFile, FilesFarTooLargeAreNotRead)
{
    TestFolder folder;
    const auto file = folder.Write("settings.ini", kWritten40And60);
    // The valid 42 bytes stay at the front and the added space reads as zeros, so the file still
    // starts as one that would load.
    std::filesystem::resize_file(file, 100'000'000);  // sparse: made at once
    EXPECT_FALSE(Load(folder).first);
}

TEST(SettingsFile, AReadOnlyFileIsNotReplaced)
{
    TestFolder folder;
    ASSERT_TRUE(SaveColumnSettings(folder.path(), 40, 60));
    // This replaces the whole set of permissions, so the owner loses the right to write. On POSIX
    // a rename over the file needs rights on the folder only, so a save that just renamed a new
    // file into place would succeed here.
    std::filesystem::permissions(SettingsPath(folder.path()), std::filesystem::perms::owner_read
                                                                  | std::filesystem::perms::group_read);
    EXPECT_FALSE(SaveColumnSettings(folder.path(), 15, 35));
    EXPECT_EQ(folder.Read("settings.ini"), kWritten40And60);
    EXPECT_TRUE(Load(folder).first) << "a read-only file still loads";
}

TEST(SettingsFile, AFailedSaveLeavesTheOldFileIntact)
{
    TestFolder folder;
    ASSERT_TRUE(SaveColumnSettings(folder.path(), 40, 60));

    {
        // The inner scope ends this object's life before the file is read and the folder listed,
        // so the names checked are those left once it is gone.
        const SavesFail blocked(folder.path() / "settings.ini");
        EXPECT_FALSE(SaveColumnSettings(folder.path(), 15, 35));
    }
    EXPECT_EQ(folder.Read("settings.ini"), kWritten40And60);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings.ini"}) << "no temporary file is left";
}

// Files of the user's own whose names look like a save's temporary file
// are neither removed, nor followed, nor in the save's way.
TEST(SettingsFile, TheUsersFilesBesideItAreLeftAlone)
{
    TestFolder folder;
    folder.Write("settings.ini.saving", "the user's own");
    // A folder under such a name cannot be opened for writing, so a save that relied on this one
    // fixed name would fail.
    std::filesystem::create_directory(folder.path() / "settings.ini.tmp");
    ASSERT_TRUE(SaveColumnSettings(folder.path(), 40, 60));
    EXPECT_EQ(folder.Read("settings.ini"), kWritten40And60);
    EXPECT_EQ(folder.Read("settings.ini.saving"), "the user's own");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"settings.ini", "settings.ini.saving", "settings.ini.tmp"}));
}

#ifndef _WIN32
// The folder becomes a tiny file system that is then filled to the last byte.
TEST(SettingsFile, AFullDiskLeavesTheOldFileIntact)
{
    TestFolder folder;
    // The first function sets up the mount, the second runs the checks and hands its result back
    // as a number. No status at all means the mount could not be made, and the test is skipped.
    const auto status = InOwnMountNamespace(
        [&] { return MountTinyFileSystem(folder.path(), "64k"); },
        [&] {
            // The first save has to come after the mount, which hides what the folder held before.
            if (!SaveColumnSettings(folder.path(), 40, 60))
                return 2;
            FillFileSystem(folder.path());
            // All three results are taken before one is chosen, and the first fault in the order
            // 3, 4, 5 is told: a save that claims success and also changed the file gives 3.
            const bool saved = SaveColumnSettings(folder.path(), 15, 35);
            const bool intact = folder.Read("settings.ini") == kWritten40And60;
            const bool cleanedUp = folder.Names() == std::vector<std::string>{"filler", "settings.ini"};
            return saved ? 3 : !intact ? 4 : !cleanedUp ? 5 : 0;
        });
    if (!status)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    // 3: the save reported success; 4: the old file changed; 5: the temporary file stayed.
    EXPECT_EQ(*status, 0);
}

// A link named like a temporary file is not followed, nor removed: the
// file it points to keeps its contents.
TEST(SettingsFile, ALinkNamedLikeATemporaryFileIsNotFollowed)
{
    TestFolder folder;
    const auto victim = folder.Write("victim.txt", "precious");
    std::filesystem::create_symlink(victim, folder.path() / "settings.ini.saving");
    ASSERT_TRUE(SaveColumnSettings(folder.path(), 40, 60));
    EXPECT_EQ(folder.Read("victim.txt"), "precious");
    EXPECT_EQ(folder.Read("settings.ini"), kWritten40And60);
    // symlink_status looks at the name itself. With status, a settings.ini that had become a link
    // to a regular file would pass as well.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder.path() / "settings.ini")));
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(folder.path() / "settings.ini.saving")));
}

// A private settings file stays private, and a settings file that is a
// link stays a link: the file it leads to gets the new ends.
TEST(SettingsFile, AReplacedFileKeepsItsPermissionsAndItsLink)
{
    TestFolder folder, elsewhere;
    ASSERT_TRUE(SaveColumnSettings(folder.path(), 40, 60));
    const auto file = folder.path() / "settings.ini";
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(SaveColumnSettings(folder.path(), 15, 35));
    EXPECT_EQ(std::filesystem::status(file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    const auto target = elsewhere.Write("kept-here.ini", kWritten40And60);
    // The name has to be free first: create_symlink fails where something already exists.
    std::filesystem::remove(file);
    std::filesystem::create_symlink(target, file);
    ASSERT_TRUE(SaveColumnSettings(folder.path(), 15, 35));
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(file)));
    EXPECT_EQ(elsewhere.Read("kept-here.ini"), folder.Read("settings.ini"));
    // The comparison above reads the same file by both names, so it would hold even if nothing had
    // been saved. This one shows that the new values reached the target.
    EXPECT_NE(elsewhere.Read("kept-here.ini"), kWritten40And60);
    // The folder the link leads to must be free of temporary files too.
    EXPECT_EQ(elsewhere.Names(), std::vector<std::string>{"kept-here.ini"});
}
#endif

TEST(SettingsPlaces, ReadBesideTheProgramFirstThenInTheUsersFolder)
{
    TestFolder program, user;
    // The user's folder is named but not made yet, so both places start without a settings file.
    const SettingsPlaces places{program.path(), user.path() / "korvane"};
    EXPECT_FALSE(SettingsFolderToRead(places));
    EXPECT_FALSE(SettingsFileExists(places));

    std::filesystem::create_directories(places.userDir);
    std::ofstream(places.userDir / "settings.ini", std::ios::binary) << kWritten40And60;
    EXPECT_EQ(SettingsFolderToRead(places), places.userDir);
    Applied applied;
    EXPECT_TRUE(LoadColumnSettings(places, [&](int index, std::int16_t value) { applied.emplace_back(index, value); }));
    EXPECT_EQ(applied, (Applied{{1, 40}, {2, 60}}));

    // Both places now hold a file, and the one beside the program wins.
    program.Write("settings.ini", kWritten40And60);
    EXPECT_EQ(SettingsFolderToRead(places), program.path());
}

TEST(SettingsPlaces, SavedBesideTheProgramWhenItsFolderTakesFiles)
{
    TestFolder program, user;
    const SettingsPlaces places{program.path(), user.path() / "korvane"};
    ASSERT_TRUE(SaveColumnSettings(places, 40, 60));
    EXPECT_EQ(program.Read("settings.ini"), kWritten40And60);
    EXPECT_FALSE(std::filesystem::exists(places.userDir)) << "nothing is made in the user's folder";
}

// A settings.ini beside the program that is a folder cannot be read or
// replaced: the ends are saved in, and read from, the user's folder.
TEST(SettingsPlaces, ASettingsPathThatIsNoFileGoesToTheUsersFolder)
{
    TestFolder program, user;
    std::filesystem::create_directory(program.path() / "settings.ini");
    const SettingsPlaces places{program.path(), user.path() / "korvane"};
    EXPECT_FALSE(SettingsFileExists(places));
    // An empty result means the save worked; a failure carries the file and the reason.
    ASSERT_EQ(TrySaveColumnSettings(places, 40, 60), std::nullopt);
    std::ifstream in(places.userDir / "settings.ini", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), kWritten40And60);
    EXPECT_EQ(SettingsFolderToRead(places), places.userDir);
    EXPECT_TRUE(std::filesystem::is_directory(program.path() / "settings.ini")) << "the folder is left alone";

    // With no user's folder to turn to, the failure names the file and why.
    const auto failure = TrySaveColumnSettings({program.path(), {}}, 40, 60);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->file, program.path() / "settings.ini");
    EXPECT_FALSE(failure->reason.empty());
}

TEST(SettingsPlaces, UsersFolderFromTheEnvironment)
{
#ifdef _WIN32
    _wputenv_s(L"APPDATA", L"C:\\Users\\engineer\\AppData\\Roaming");
    EXPECT_EQ(UserSettingsFolder().native(), L"C:\\Users\\engineer\\AppData\\Roaming\\Korvane");
#else
    // Copied into a string before HOME is changed, since a later setenv may make the pointer from
    // getenv invalid.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/home/engineer", 1);
    setenv("XDG_CONFIG_HOME", "/home/engineer/conf", 1);
    EXPECT_EQ(UserSettingsFolder(), "/home/engineer/conf/korvane");
    // A relative XDG_CONFIG_HOME counts as unset, so the folder falls back to .config under HOME,
    // the same as with no variable below.
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(UserSettingsFolder(), "/home/engineer/.config/korvane");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(UserSettingsFolder(), "/home/engineer/.config/korvane");
    setenv("HOME", home.c_str(), 1);
#endif
}

#ifndef _WIN32
// The program's folder is made read-only; the exit status tells the first
// check that failed.
TEST(SettingsPlaces, SavedInTheUsersFolderWhenTheProgramsFolderIsReadOnly)
{
    TestFolder program, user;
    // Neither `config` nor `korvane` exists, so the save has to make both levels.
    const SettingsPlaces places{program.path(), user.path() / "config" / "korvane"};
    const auto status = InOwnMountNamespace([&] { return MountReadOnly(program.path()); }, [&] {
        if (!SaveColumnSettings(places, 40, 60))
            return 2;
        if (std::filesystem::exists(program.path() / "settings.ini"))
            return 3;
        std::ifstream in(places.userDir / "settings.ini", std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (saved != kWritten40And60)
            return 4;
        return SettingsFolderToRead(places) == places.userDir ? 0 : 5;
    });
    if (!status)
        GTEST_SKIP() << "no bind mount can be made here";
    EXPECT_EQ(*status, 0);
}

// A settings.ini beside a read-only program is the one read, so saving
// elsewhere would change nothing: the save fails and says so.
TEST(SettingsPlaces, AFileBesideAReadOnlyProgramIsNotBypassed)
{
    TestFolder program, user;
    program.Write("settings.ini", kWritten40And60);
    const SettingsPlaces places{program.path(), user.path() / "korvane"};
    const auto status = InOwnMountNamespace([&] { return MountReadOnly(program.path()); }, [&] {
        // 1: the save claimed success; 2: it failed but made the user's folder; 0: it failed and
        // left that place untouched.
        return SaveColumnSettings(places, 15, 35) ? 1 : std::filesystem::exists(places.userDir) ? 2 : 0;
    });
    if (!status)
        GTEST_SKIP() << "no bind mount can be made here";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(program.Read("settings.ini"), kWritten40And60);
}

TEST(SettingsFile, AFileSizeLimitLeavesTheOldFileIntact)
{
    TestFolder folder;
    ASSERT_TRUE(SaveColumnSettings(folder.path(), 40, 60));
    // In a child process whose files may not grow past 10 bytes, as under
    // `ulimit -f`; the program ignores SIGXFSZ, so the write fails instead.
    const pid_t child = fork();
    if (child == 0) {
        // By default this signal ends the process, and WIFEXITED below would then be false.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit in bytes. The new contents take 42, so they cannot be written whole.
        const rlimit limit{10, 10};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit runs no destructors, so the child's copy of `folder` does not delete the folder
        // the parent still has to check.
        _exit(SaveColumnSettings(folder.path(), 15, 35) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported failure";
    EXPECT_EQ(folder.Read("settings.ini"), kWritten40And60);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings.ini"});
}
#endif
