// SPDX-License-Identifier: GPL-3.0-or-later
#include "colour_bar.h"

#include <cmath>

namespace korvane {

ColourBar::ColourBar(QWidget* parent, const QColor& colour) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colour);
    colours.setColor(QPalette::WindowText, colour);
    setPalette(colours);
    // A bar lies over other widgets; clicks go through to what is beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ColourBar::SetLeft(double left) { move(static_cast<int>(std::lround(left)), y()); }

}  // namespace korvane
