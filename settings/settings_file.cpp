#include "settings_file.h"

#include "file_bytes.h"
#include "file_text.h"
#include "item_reader.h"

namespace korvane {

namespace {

constexpr char kFileName[] = "settings.ini";
constexpr char16_t kLabel1[] = u"[ TextCol_1 ]";
constexpr char16_t kLabel2[] = u"[ TextCol_2 ]";
constexpr std::uintmax_t kMaxSettingsFileSize = 1 << 20;

std::string TextItem(TextView text)
{
    std::string item(1, '"');
    return item.append(EncodeFileText(text)).append("\"\r\n");
}
std::string IntegerItem(std::int16_t value) { return EncodeFileText(IntToText(value)) + "\r\n"; }

}  // namespace

std::filesystem::path SettingsPath(const std::filesystem::path& programDir)
{
    return programDir / kFileName;
}

bool SettingsFileExists(const std::filesystem::path& programDir)
{
    // List the folder rather than ask for the path: on a file system that
    // ignores case the listing gives the name as stored.
    std::error_code error;
    for (std::filesystem::directory_iterator it(programDir, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().filename() == kFileName && !it->is_directory(error))
            return true;
    }
    return false;
}

bool LoadColumnSettings(const std::filesystem::path& programDir,
                        const std::function<void(int index, std::int16_t value)>& apply)
{
    return LoadColumnSettingsFile(SettingsPath(programDir), apply);
}

bool LoadColumnSettingsFile(const std::filesystem::path& file,
                            const std::function<void(int index, std::int16_t value)>& apply)
{
    try {
        // A settings file holds four short lines; anything this large is not
        // one, and reading it would only hold up the start.
        if (std::filesystem::file_size(file) > kMaxSettingsFileSize)
            return false;
        return LoadColumnSettingsText(DecodeFileText(ReadFileBytes(file)), apply);
    } catch (const std::exception&) {
        return false;
    }
}

bool LoadColumnSettingsText(TextView contents, const std::function<void(int index, std::int16_t value)>& apply)
{
    try {
        ItemReader reader(contents);
        while (!reader.AtEnd()) {
            const Text item = reader.ReadItem();
            const int index = item == kLabel1 ? 1 : item == kLabel2 ? 2 : 0;
            if (index != 0)
                apply(index, RoundHalfEven16(ParseLeadingNumber(reader.ReadItem())));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool SaveColumnSettings(const std::filesystem::path& programDir, std::int16_t end1, std::int16_t end2)
{
    try {
        // A settings file the user has made read-only is not replaced.
        const auto path = SettingsPath(programDir);
        std::error_code error;
        const auto permissions = std::filesystem::status(path, error).permissions();
        using std::filesystem::perms;
        if (!error && std::filesystem::exists(path, error)
            && (permissions & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none)
            return false;
        ReplaceFileContents(path,
                            TextItem(kLabel1) + IntegerItem(end1) + TextItem(kLabel2) + IntegerItem(end2));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace korvane
