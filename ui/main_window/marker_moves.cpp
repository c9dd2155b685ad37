// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the markers directly: dragging a bar, pressing the ruler, stepping
// a column box with the keys, and the suggested column ends. Every move
// sets the scroll bar's value, so the marker handlers do the rest exactly
// as for a scroll bar step; a faint preview shows where the lines will be
// cut.
#include "form_korvane.h"

#include <optional>
#include <variant>

#include "long_command.h"
#include "long_work.h"

#include "column_suggestion.h"
#include "report_tables.h"
#include "marker_positions.h"
#include "messages.h"
#include "translated.h"
#include "text_conversion.h"

namespace korvane {

void Form_Korvane::MoveMarker(int i, int columnEnd)
{
    HScrollCol(i).SetValue(columnEnd);  // runs HScrollCol_Change(i) when the value changes
}

void Form_Korvane::FrameCol_DragStarted(int i) { dragStart_[static_cast<std::size_t>(i - 1)] = HScrollCol(i).Value(); }

void Form_Korvane::FrameCol_Dragged(int i, double x)
{
    MoveMarker(i, NearestColumnEnd(x, TextEdit->TextLeftInParent(), TextEdit->CharacterWidth(), HScrollCol(i).maximum()));
}

void Form_Korvane::FrameCol_DragCancelled(int i) { MoveMarker(i, dragStart_[static_cast<std::size_t>(i - 1)]); }

void Form_Korvane::TextRuler_Pressed(double x)
{
    const int end = NearestColumnEnd(x, TextEdit->TextLeftInParent(), TextEdit->CharacterWidth(), HScrollCol(1).maximum());
    rulerMarker_ = MarkerToMove(end, ColumnEnd(1), ColumnEnd(2));
    MoveMarker(rulerMarker_, end);
}

void Form_Korvane::TextRuler_PressedMove(double x) { FrameCol_Dragged(rulerMarker_, x); }

void Form_Korvane::TextCol_Step(int i, int delta)
{
    MoveMarker(i, SteppedColumnEnd(HScrollCol(i).Value(), delta, HScrollCol(i).maximum()));
}

void Form_Korvane::ComSuggest_Click()
{
    // The report is read aside; the markers move only once the suggestion
    // is made, and not at all when it is cancelled.
    const int largest = HScrollCol(1).maximum();
    const CurrentEnds current{ColumnEnd(1), ColumnEnd(2)};
    const auto outcome = RunLongCommand(
        *this, tr("Suggesting column ends"), longWorkTiming_,
        [this](LongWork& work) { return TextEdit->Text([&work](double done) { work.Progress(done / 2); }); },
        [&](const Text& report, const AsideProgress&) { return SuggestColumnEnds(ReportLines(report), largest, current); });
    if (!outcome)
        return;
    if (const auto* refused = std::get_if<NoSuggestion>(&*outcome)) {
        dialogs_.Message(Translated(*refused == NoSuggestion::NoIntervalLines ? kNoIntervalLinesMessage
                                                                             : kNoSuggestionMessage));
        return;
    }
    const auto& suggestion = std::get<ColumnSuggestion>(*outcome);
    MoveMarker(1, suggestion.end1);
    MoveMarker(2, suggestion.end2);
}

void Form_Korvane::UpdateCutPreview()
{
    const int end1 = ColumnEnd(1), end2 = ColumnEnd(2);
    TextEdit->SetBands({{0, end1, QColor(0xFF, 0x00, 0x00, 0x1C)},
                        {end1, std::max(end1, static_cast<int>(end2)), QColor(0x00, 0x00, 0xFF, 0x1C)},
                        {std::max(end1, static_cast<int>(end2)), -1, QColor(0x00, 0x80, 0x00, 0x1C)}});
}

void Form_Korvane::ReplaceBars()
{
    for (int i = 1; i <= 2; ++i)
        if (const auto column = barColumn_[static_cast<std::size_t>(i - 1)])
            PlaceBar(i, *column);
}

}  // namespace korvane
