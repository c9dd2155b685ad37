// SPDX-License-Identifier: GPL-3.0-or-later
// A window's keys from table to table: Ctrl+Tab and Ctrl+PgDn to the next,
// Ctrl+Shift+Tab and Ctrl+PgUp to the previous, wherever in the window the
// focus is. They are taken before the widget in focus sees them, so that a
// grid, a box or a tab strip never keeps them for its own moves.
#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace korvane {

class TableKeys : public QObject {
public:
    // `step` is called with 1 for the next table, -1 for the previous.
    TableKeys(QWidget& window, std::function<void(int by)> step);

    // By how many tables `key` moves: 1, -1, or 0 for any other key.
    static int StepOf(const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    std::function<void(int)> step_;
};

}  // namespace korvane
