// SPDX-License-Identifier: GPL-3.0-or-later
// The two column markers: a text box, a scroll bar and a bar over the
// report text, held in step on one column end. The handlers call each
// other through the controls' synchronous change notifications.
#include "form_korvane.h"

#include "messages.h"
#include "translated.h"
#include "text_conversion.h"

namespace korvane {

double Form_Korvane::MarkerLeft(double columnEnd) const
{
    // The bar sits on the boundary after the column's last character, as
    // the report box draws its characters.
    return TextEdit->TextLeftInParent() + columnEnd * TextEdit->CharacterWidth() - FrameCol(1).width() / 2.0;
}

void Form_Korvane::PlaceBar(int i, double columnEnd)
{
    barColumn_[static_cast<std::size_t>(i - 1)] = columnEnd;
    ColourBar& bar = FrameCol(i);
    bar.SetLeft(MarkerLeft(columnEnd));
    // A boundary scrolled out of the report box's view has no bar, rather
    // than one drawn over the controls beside the box.
    const double middle = bar.x() + bar.width() / 2.0;
    bar.setVisible(middle >= TextEdit->VisibleLeftInParent() && middle <= TextEdit->VisibleRightInParent());
    bar.setAccessibleDescription(tr("Column end %1").arg(columnEnd));
}

void Form_Korvane::HScrollCol_Change(int i)
{
    settingsChanged_ = true;
    columnEnd_[static_cast<std::size_t>(i - 1)] = static_cast<std::int16_t>(HScrollCol(i).Value());
    TextCol(i).SetText(IntToText(HScrollCol(i).Value()));  // runs TextCol_Change(i)
    const double x = ParseLeadingNumber(TextCol(i).Text());
    PlaceBar(i, x);
}

void Form_Korvane::TextCol_Change(int i)
{
    const int max = HScrollCol(i).maximum();
    const int min = HScrollCol(i).minimum();
    // A refused value stays in the box as typed; nothing else changes.
    double v = 0;
    try {
        v = ParseLeadingNumber(TextCol(i).Text());
    } catch (const ConversionError&) {
        dialogs_.Message(Translated(kValueTooBigMessage) + ToQString(IntToText(max)));
        return;
    }
    if (v > max) {
        dialogs_.Message(Translated(kValueTooBigMessage) + ToQString(IntToText(max)));
        return;
    }
    // Tested before rounding: a large negative number has no 16-bit end.
    if (v < min - 0.5) {
        dialogs_.Message(Translated(kValueTooSmallMessage) + ToQString(IntToText(min)));
        return;
    }
    const std::int16_t end = RoundHalfEven16(v);
    columnEnd_[static_cast<std::size_t>(i - 1)] = end;
    HScrollCol(i).SetValue(end);  // runs HScrollCol_Change(i) when the value changes
    PlaceBar(i, end);
    settingsChanged_ = true;
}

}  // namespace korvane
