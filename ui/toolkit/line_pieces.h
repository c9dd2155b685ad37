// SPDX-License-Identifier: GPL-3.0-or-later
// A long text handed on a piece of whole lines at a time, so the event
// loop can run between pieces, and laid out as the text box holds it.
// Knows neither Qt nor Korvane's rules, so it is tested on its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane {

// Where the piece of `text` that starts at `from` ends: just after the
// first line end at least `pieceSize` code units on (at the end of the
// text when there is none), so a CR LF is never split between pieces.
std::size_t WholeLinePieceEnd(std::u16string_view text, std::size_t from, std::size_t pieceSize);

// A text box holds a paragraph for each line it is given one at a time,
// and each paragraph costs more to make than its characters. `piece` as
// paragraphs of up to `linesPerParagraph` lines: its line ends (CR LF, LF,
// a lone CR) become line separators (U+2028), and every last line end of a
// paragraph, the piece's last among them, a paragraph separator (U+2029).
// The lines are the same, each still drawn on a line of its own.
void ParagraphsOfLines(std::u16string_view piece, std::size_t linesPerParagraph, std::u16string& out);

}  // namespace korvane
