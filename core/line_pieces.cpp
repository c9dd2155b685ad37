// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_pieces.h"

#include <algorithm>

namespace korvane {

// Searches from the piece's last wanted code unit, so a line end exactly there closes the piece; a
// size of 0 counts as 1.
std::size_t WholeLinePieceEnd(TextView text, std::size_t from, std::size_t pieceSize)
{
    const std::size_t end = text.find_first_of(u"\r\n", from + std::max<std::size_t>(pieceSize, 1) - 1);
    if (end == TextView::npos)
        return text.size();
    if (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n')
        return end + 2;
    return end + 1;
}

}  // namespace korvane
