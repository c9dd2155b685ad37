// SPDX-License-Identifier: GPL-3.0-or-later
// The size a window first comes up at: the size it was designed for, no
// larger than the screen leaves free, and never below the least its layout
// needs (a window that cannot fit stays whole rather than cut). A window
// that may shrink on a low screen is never made smaller than this either.
#pragma once

#include <QSize>

namespace korvane {

inline QSize FirstSize(QSize design, QSize least, QSize available)
{
    return design.boundedTo(available).expandedTo(least);
}

}  // namespace korvane
