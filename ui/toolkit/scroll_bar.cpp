// SPDX-License-Identifier: GPL-3.0-or-later
#include "scroll_bar.h"

#include <string>

namespace korvane {

HScrollBar::HScrollBar(QWidget* parent, int min, int max, int value) : QScrollBar(Qt::Horizontal, parent)
{
    setRange(min, max);
    setValue(value);
    setSingleStep(1);
    setPageStep(1);
    // Reached by Tab like the boxes beside it, where the arrow keys step it.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QScrollBar::valueChanged, this, &HScrollBar::Change, Qt::DirectConnection);
}

void HScrollBar::SetValue(int value)
{
    // Checked before setValue, so a refused value leaves the bar as it was.
    if (value < minimum() || value > maximum())
        throw ScrollBarValueRefused("scroll bar value " + std::to_string(value) + " out of range");
    setValue(value);
}

}  // namespace korvane
