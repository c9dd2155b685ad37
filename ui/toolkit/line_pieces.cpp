// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_pieces.h"

#include <algorithm>

#include "block_search.h"

namespace korvane {

std::size_t WholeLinePieceEnd(std::u16string_view text, std::size_t from, std::size_t pieceSize)
{
    // Starting one unit early lets a line end that is the piece's last unit count: in "ab\ncd\n" a
    // size of 3 ends at 3, a size of 4 at 6. A size of 0 is taken as 1.
    const std::size_t end = text.find_first_of(u"\r\n", from + std::max<std::size_t>(pieceSize, 1) - 1);
    if (end == std::u16string_view::npos)
        return text.size();
    if (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n')
        return end + 2;
    return end + 1;
}

void ParagraphsOfLines(std::u16string_view piece, std::size_t linesPerParagraph, std::u16string& out)
{
    out.clear();
    out.reserve(piece.size());
    std::size_t lines = 0;
    std::size_t lastEnd = std::u16string::npos;  // where the last line end went in `out`
    for (std::size_t from = 0; from < piece.size();) {
        const std::size_t end = FindAnyOf3<char16_t>(piece, u'\r', u'\n', u'\n', from);
        if (end == std::u16string_view::npos) {
            out.append(piece.substr(from));
            break;
        }
        out.append(piece.substr(from, end - from));
        lastEnd = out.size();
        // With 2 lines per paragraph, "a\nb\nc\n" gets U+2028, U+2029, U+2028, and the last is
        // overwritten with U+2029 after the loop. Zero lines per paragraph counts as one.
        out += ++lines % std::max<std::size_t>(linesPerParagraph, 1) == 0 ? u'\u2029' : u'\u2028';
        from = end + (piece.substr(end, 2) == u"\r\n" ? 2 : 1);
    }
    if (lastEnd != std::u16string::npos)
        out[lastEnd] = u'\u2029';
}

}  // namespace korvane
