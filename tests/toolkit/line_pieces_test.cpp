// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_pieces.h"

using namespace korvane;
using Text = std::u16string;

// Checks two steps for handling long text by lines: cutting it into pieces that end at line ends,
// and turning a piece's line ends into separators for paragraphs of several lines. Both tests run
// a table of texts and name the failing row.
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
        // Each end is the next start, so every call must move forward or the loop would not
        // finish. With size 6, the second row with line ends reaches its size on the CR at 6 and
        // ends at 8, after the LF; the next piece runs from 8 to 16.
        for (std::size_t from = 0, end; from < c.text.size(); from = end) {
            end = WholeLinePieceEnd(c.text, from, c.pieceSize);
            pieces.push_back(c.text.substr(from, end - from));
        }
        EXPECT_EQ(pieces, c.pieces) << c.what;
    }
}

TEST(LinePieces, ParagraphsOfLinesKeepTheLines)
{
    const struct {
        const char* what;
        Text piece;
        std::size_t linesPerParagraph;
        Text paragraphs;
    } cases[] = {
        {"no text", u"", 3, u""},
        {"one line without an end", u"abc", 3, u"abc"},
        {"CR LF, LF and a lone CR each end one line", u"a\r\nb\nc\rd\r\n", 8, u"a\u2028b\u2028c\u2028d\u2029"},
        {"a paragraph ends after every third line", u"1\n2\n3\n4\n5\n6\n7\n", 3, u"1\u20282\u20283\u20294\u20285\u20286\u20297\u2029"},
        {"the last line without an end stays in the last paragraph", u"1\n2\n3", 5, u"1\u20282\u20293"},
        {"empty lines, CR LF never split", u"\r\n\r\n\r\r\n", 2, u"\u2028\u2029\u2028\u2029"},
        {"a paragraph a line", u"a\r\nb\r\n", 1, u"a\u2029b\u2029"},
        {"other separators are left as they are", u"a\u2028b\u2029c\n", 4, u"a\u2028b\u2029c\u2029"},
    };
    for (const auto& c : cases) {
        // The old contents must be gone afterwards: the function replaces its output rather than
        // appending to it.
        Text out = u"left over";
        ParagraphsOfLines(c.piece, c.linesPerParagraph, out);
        EXPECT_EQ(out, c.paragraphs) << c.what;
    }
}
