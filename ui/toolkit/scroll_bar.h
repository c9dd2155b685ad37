// SPDX-License-Identifier: GPL-3.0-or-later
// A horizontal scroll bar. Change runs only when the value actually
// changes, inside the assignment. Unlike QScrollBar, which clamps, it
// refuses a value outside minimum..maximum. Tab reaches it.
#pragma once

#include <QScrollBar>

#include <stdexcept>

namespace korvane {

class ScrollBarValueRefused : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class HScrollBar : public QScrollBar {
    Q_OBJECT
public:
    HScrollBar(QWidget* parent, int min, int max, int value);

    int Value() const { return value(); }
    // Throws ScrollBarValueRefused outside minimum..maximum.
    void SetValue(int value);

signals:
    void Change();
};

}  // namespace korvane
