// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_pieces.h"

using namespace korvane;

// Each text is split by calling WholeLinePieceEnd from the previous end until nothing is left. A
// piece runs to the first line end that reaches its size, and CR LF stays together: "abc\r\n" with
// size 4 reaches it on the CR but takes the LF too.
TEST(LinePieces, WholeLinesOfAtLeastThePieceSize)
{
    const struct {
        const char* what;
        Text text;
        std::size_t pieceSize;
        std::vector<Text> pieces;
    } cases[] = {
        {"no text", u"", 4, {}},
        {"shorter than a piece", u"ab\r\ncd", 100, {u"ab\r\ncd"}},
        {"a piece ends at the first line end after its size", u"ab\r\ncd\r\nefghij\r\nk", 6,
         {u"ab\r\ncd\r\n", u"efghij\r\n", u"k"}},
        {"the size reached on the CR of a CR LF", u"abc\r\ndef\r\n", 4, {u"abc\r\n", u"def\r\n"}},
        {"the size reached on the LF of a CR LF", u"abc\r\ndef\r\n", 5, {u"abc\r\n", u"def\r\n"}},
        {"a lone CR or LF ends a line too", u"ab\rcd\nef", 2, {u"ab\r", u"cd\n", u"ef"}},
        {"a text ending in CR", u"abcd\r", 2, {u"abcd\r"}},
        {"empty lines", u"\r\n\r\n\r\n", 1, {u"\r\n", u"\r\n", u"\r\n"}},
        {"a piece size of zero takes a line at a time", u"a\r\nb", 0, {u"a\r\n", u"b"}},
    };
    for (const auto& c : cases) {
        std::vector<Text> pieces;
        // The loop finishes only if each end lies beyond its start, even for a size of zero. Empty
        // text never enters it.
        for (std::size_t from = 0, end; from < c.text.size(); from = end) {
            end = WholeLinePieceEnd(c.text, from, c.pieceSize);
            pieces.push_back(c.text.substr(from, end - from));
        }
        EXPECT_EQ(pieces, c.pieces) << c.what;
    }
}
