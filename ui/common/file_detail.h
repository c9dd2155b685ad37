// SPDX-License-Identifier: GPL-3.0-or-later
// A file the windows name: its path for the file layer, and a message
// box's detail when it failed (its path as the system writes it, and the
// reason).
#pragma once

#include <QDir>
#include <QString>

#include <filesystem>
#include <string>

namespace korvane {

inline std::filesystem::path PathOf(const QString& file) { return std::filesystem::path(file.toStdU16String()); }

inline QString FileDetail(const QString& file, const QString& reason)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file), reason);
}

inline QString FileDetail(const std::filesystem::path& file, const std::string& reason)
{
    return FileDetail(QString::fromStdU16String(file.u16string()), QString::fromLocal8Bit(reason.c_str()));
}

}  // namespace korvane
