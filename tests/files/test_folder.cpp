// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_folder.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

// Makes a randomly named folder under the system's temporary path and deletes it with all it holds
// when the object goes. Files are written and read as raw bytes, so line ends stay as given. Names
// are sorted because a directory is listed in no set order.
TestFolder::TestFolder()
{
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("korvane-test-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TestFolder::~TestFolder()
{
    std::error_code ignored;
    // A test may have taken rights away, which would stop the removal. Errors are dropped, as a
    // destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

namespace {

// Names are UTF-8, on Windows too, where a narrow path is read otherwise.
std::filesystem::path Named(const std::string& name) { return std::u8string(name.begin(), name.end()); }

}  // namespace

std::filesystem::path TestFolder::Write(const std::string& name, std::string_view bytes) const
{
    const auto file = path_ / Named(name);
    // The unnamed stream closes at the end of this statement, so the bytes are handed over before
    // the path is returned.
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::string TestFolder::Read(const std::string& name) const
{
    std::ifstream in(path_ / Named(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> TestFolder::Names() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
