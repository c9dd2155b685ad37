// SPDX-License-Identifier: GPL-3.0-or-later
// A thin borderless bar of one colour, moved by its left edge.
#pragma once

#include <QFrame>

namespace korvane {

class ColourBar : public QFrame {
    Q_OBJECT
public:
    ColourBar(QWidget* parent, const QColor& colour);

    // Left edge in the parent's pixels, rounded to whole pixels.
    void SetLeft(double left);
};

}  // namespace korvane
