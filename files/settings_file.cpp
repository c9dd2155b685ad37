// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_file.h"

#include <cerrno>
#include <cstdlib>

#include "file_bytes.h"
#include "file_text.h"
#include "item_reader.h"
#include "this_program.h"

namespace korvane {

namespace {

// Finds, reads and writes the file that stores two column ends, each as a quoted label with its
// number on the next line. The program's folder comes first for reading and saving, and the user's
// folder is the fallback. Loading narrows from places to folder to file to text and ends in
// TryLoadColumnSettingsText, which hands each value to `apply`. Saving goes through
// WriteSettingsFile once the folder is chosen. The Try functions return an empty optional on
// success and the reason on failure, which the bool functions turn into true and false.
constexpr char kFileName[] = "settings.ini";
constexpr char16_t kLabel1[] = u"[ TextCol_1 ]";
constexpr char16_t kLabel2[] = u"[ TextCol_2 ]";
constexpr std::uintmax_t kMaxSettingsFileSize = 1 << 20;

// The text is not escaped, so it must hold no quote or line end: ItemReader would end the item
// there.
std::string TextItem(TextView text)
{
    std::string item(1, '"');
    return item.append(EncodeFileText(text)).append("\"\r\n");
}
std::string IntegerItem(std::int16_t value) { return EncodeFileText(IntToText(value)) + "\r\n"; }

}  // namespace

std::filesystem::path UserSettingsFolder()
{
#ifdef _WIN32
    if (const auto appData = EnvironmentPath("APPDATA"))
        return *appData / "Korvane";
#else
    // A relative XDG_CONFIG_HOME is passed over and HOME is tried next.
    if (const auto config = EnvironmentPath("XDG_CONFIG_HOME"); config && config->is_absolute())
        return *config / "korvane";
    if (const auto home = EnvironmentPath("HOME"))
        return *home / ".config" / "korvane";
#endif
    // An empty path means there is no user folder; the functions below test for it before using
    // one.
    return {};
}

std::filesystem::path SettingsPath(const std::filesystem::path& programDir)
{
    return programDir / kFileName;
}

bool SettingsFileExists(const std::filesystem::path& programDir)
{
    // List the folder rather than ask for the path: on a file system that
    // ignores case the listing gives the name as stored.
    std::error_code error;
    // The error_code forms keep a missing or unreadable folder from throwing; the loop ends and
    // the answer is false.
    for (std::filesystem::directory_iterator it(programDir, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().filename() == kFileName && !it->is_directory(error))
            return true;
    }
    return false;
}

bool SettingsFileExists(const SettingsPlaces& places) { return SettingsFolderToRead(places).has_value(); }

std::optional<std::filesystem::path> SettingsFolderToRead(const SettingsPlaces& places)
{
    // When both folders hold a settings file, the program's one wins.
    if (SettingsFileExists(places.programDir))
        return places.programDir;
    if (!places.userDir.empty() && SettingsFileExists(places.userDir))
        return places.userDir;
    return std::nullopt;
}

bool LoadColumnSettings(const SettingsPlaces& places, const std::function<void(int index, std::int16_t value)>& apply)
{
    const auto folder = SettingsFolderToRead(places);
    // With no settings file in either folder the result is false and `apply` is not called.
    return folder && LoadColumnSettings(*folder, apply);
}

bool LoadColumnSettings(const std::filesystem::path& programDir,
                        const std::function<void(int index, std::int16_t value)>& apply)
{
    return LoadColumnSettingsFile(SettingsPath(programDir), apply);
}

std::optional<std::string> TryLoadColumnSettingsFile(const std::filesystem::path& file,
                                                     const std::function<void(int index, std::int16_t value)>& apply)
{
    try {
        // A missing file passes this test and fails in file_size below, whose exception carries
        // the system's reason.
        if (std::filesystem::is_directory(file))
            return "it is a folder, not a file";
        // A settings file holds four short lines; anything this large is not
        // one, and reading it would only hold up the start.
        if (std::filesystem::file_size(file) > kMaxSettingsFileSize)
            return "it is too large to be a settings file";
        return TryLoadColumnSettingsText(DecodeFileText(ReadFileBytes(file)), apply);
    } catch (const std::filesystem::filesystem_error& error) {
        // The code's message is the bare reason, without the call and path that what() may add.
        return error.code().message();
    } catch (const std::exception& error) {
        return error.what();
    }
}

bool LoadColumnSettingsFile(const std::filesystem::path& file,
                            const std::function<void(int index, std::int16_t value)>& apply)
{
    // An empty optional is success, hence the negation.
    return !TryLoadColumnSettingsFile(file, apply);
}

std::optional<std::string> TryLoadColumnSettingsText(TextView contents,
                                                     const std::function<void(int index, std::int16_t value)>& apply)
{
    try {
        ItemReader reader(contents);
        while (!reader.AtEnd()) {
            const Text item = reader.ReadItem();
            // Items that are neither label are skipped, so unknown entries do no harm; only the
            // item right after a label is read as a value.
            const int index = item == kLabel1 ? 1 : item == kLabel2 ? 2 : 0;
            if (index == 0)
                continue;
            if (reader.AtEnd())
                return "a column label has no value after it";
            // Each value is applied as soon as it is read: an error further on does not take back
            // earlier calls, and a repeated label calls `apply` again.
            apply(index, RoundHalfEven16(ParseLeadingNumber(reader.ReadItem())));
        }
        return std::nullopt;
    } catch (const std::exception& error) {
        return error.what();
    }
}

bool LoadColumnSettingsText(TextView contents, const std::function<void(int index, std::int16_t value)>& apply)
{
    return !TryLoadColumnSettingsText(contents, apply);
}

namespace {

std::string SettingsFileBytes(std::int16_t end1, std::int16_t end2)
{
    // Each label goes directly before its value, the order the loader depends on.
    return TextItem(kLabel1) + IntegerItem(end1) + TextItem(kLabel2) + IntegerItem(end2);
}

// Throws FileError when the file cannot be written.
void WriteSettingsFile(const std::filesystem::path& folder, std::int16_t end1, std::int16_t end2)
{
    // A settings file the user has made read-only is not replaced.
    const auto path = SettingsPath(folder);
    std::error_code error;
    // On POSIX systems a rename over a file needs write permission on the folder, not on the file,
    // so the file's own permissions have to be checked here. Only a file with no write bit at all
    // is refused: 0444 is, 0644 is not.
    const auto permissions = std::filesystem::status(path, error).permissions();
    using std::filesystem::perms;
    if (!error && std::filesystem::exists(path, error)
        && (permissions & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none)
        throw FileError("the settings file is read-only", EACCES);
    ReplaceFileContents(path, SettingsFileBytes(end1, end2));
}

// The folder itself refuses new files, as a read-only or protected one does.
bool FolderRefusesWriting(const FileError& error)
{
    // Only these codes send a save on to the user's folder; others, such as a full disk, are
    // reported as they are.
    return error.Code() == EACCES || error.Code() == EPERM || error.Code() == EROFS;
}

}  // namespace

bool SaveColumnSettings(const std::filesystem::path& programDir, std::int16_t end1, std::int16_t end2)
{
    try {
        WriteSettingsFile(programDir, end1, end2);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<SettingsFailure> TrySaveColumnSettings(const SettingsPlaces& places, std::int16_t end1,
                                                     std::int16_t end2)
{
    // Follows the save from folder to folder, so that a failure names the file that was being
    // written.
    std::filesystem::path tried = SettingsPath(places.programDir);
    try {
        // An existing file here is the one loading picks first, so a save to the user's folder
        // would not be seen. If it is read-only, the FileError goes to the outer handler and there
        // is no fallback.
        if (SettingsFileExists(places.programDir) || places.userDir.empty()) {
            WriteSettingsFile(places.programDir, end1, end2);
            return std::nullopt;
        }
        // A settings.ini beside the program that is no file (a folder, say)
        // cannot be replaced: the program's folder is then as good as
        // unwritable.
        std::error_code error;
        const bool blocked = std::filesystem::exists(tried, error) && !std::filesystem::is_regular_file(tried, error);
        if (!blocked) {
            try {
                WriteSettingsFile(places.programDir, end1, end2);
                return std::nullopt;
            } catch (const FileError& refused) {
                // The rethrow leaves the inner try and is caught by the outer handlers, with
                // `tried` still naming the program's file.
                if (!FolderRefusesWriting(refused))
                    throw;
            }
        }
        tried = SettingsPath(places.userDir);
        // Makes the folder for a first save; a failure throws filesystem_error, caught below.
        std::filesystem::create_directories(places.userDir);
        WriteSettingsFile(places.userDir, end1, end2);
        return std::nullopt;
    } catch (const std::filesystem::filesystem_error& error) {
        return SettingsFailure{tried, error.code().message()};
    } catch (const std::exception& error) {
        return SettingsFailure{tried, error.what()};
    }
}

bool SaveColumnSettings(const SettingsPlaces& places, std::int16_t end1, std::int16_t end2)
{
    return !TrySaveColumnSettings(places, end1, end2);
}

}  // namespace korvane
