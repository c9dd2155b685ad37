// SPDX-License-Identifier: GPL-3.0-or-later
// The application's title, version and directory, as the program was
// started with them, and the user's configuration folder for it.
#pragma once

#include <QCoreApplication>
#include <QVersionNumber>

#include <filesystem>
#include <string>

#include "text_conversion.h"

namespace korvane {

struct AppFacts {
    std::u16string title;
    int major = 0, minor = 0, revision = 0;
    std::filesystem::path directory;
    std::filesystem::path userConfigDirectory;  // empty when the user has none

    static AppFacts FromApplication()
    {
        const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
        return {ToText(QCoreApplication::applicationName()), version.majorVersion(), version.minorVersion(),
                version.microVersion(),
                std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String()), {}};
    }
};

}  // namespace korvane
