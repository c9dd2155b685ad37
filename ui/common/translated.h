// SPDX-License-Identifier: GPL-3.0-or-later
// The program's fixed messages (core/messages.h) as the windows show them:
// through the translation of the user's language when there is one, else
// exactly as they stand.
#pragma once

#include <QCoreApplication>
#include <QString>

namespace korvane {

inline QString Translated(const char16_t* message)
{
    return QCoreApplication::translate("korvane", QString::fromUtf16(message).toUtf8().constData());
}

}  // namespace korvane
