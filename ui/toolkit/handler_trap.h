// SPDX-License-Identifier: GPL-3.0-or-later
// Runs an event handler so that no exception leaves it into Qt's event
// loop, which cannot carry one: a failure shows the handler's message and
// abandons the rest of the handler; what it changed before stays changed.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <exception>
#include <new>

#include "user_dialogs.h"

namespace korvane {

// The fixed message comes with the reason as its detail where one is known
// ("not enough memory"), as an open's failure does.
template <typename Handler>
void RunTrapped(UserDialogs& dialogs, const QString& message, Handler&& handler) noexcept
{
    QString reason;
    try {
        handler();
        return;
    } catch (const std::bad_alloc&) {
        reason = QCoreApplication::translate("korvane", "not enough memory");
    } catch (const std::exception& error) {
        reason = QString::fromLocal8Bit(error.what());
    } catch (...) {
    }
    try {
        dialogs.Message(message, reason);
    } catch (...) {
        // Not even the message could be shown; the program goes on.
    }
}

}  // namespace korvane
