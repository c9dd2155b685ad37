// SPDX-License-Identifier: GPL-3.0-or-later
// The hourglass while a long command runs; the default pointer again when
// it ends, also when it ends in a failure.
#pragma once

#include <QGuiApplication>

namespace korvane {

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace korvane
