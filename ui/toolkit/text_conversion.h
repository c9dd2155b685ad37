// SPDX-License-Identifier: GPL-3.0-or-later
// Between the program's 16-bit Text and QString, which hold the same
// UTF-16 code units.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace korvane {

inline QString ToQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline std::u16string ToText(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

}  // namespace korvane
