// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh temporary folder for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // `name`, a path within the folder, is UTF-8.
    std::filesystem::path Write(const std::string& name, std::string_view bytes) const;
    std::string Read(const std::string& name) const;
    // The names of what the folder holds, sorted: a save leaves nothing of
    // its own behind.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path path_;
};
