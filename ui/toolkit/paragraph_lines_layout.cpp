// SPDX-License-Identifier: GPL-3.0-or-later
#include "paragraph_lines_layout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace korvane {

namespace {

// A paragraph's lines are kept in its user state (the box has no
// highlighter to want it) so they need not be counted in its text again.
// A paragraph laid out has had its lines counted by the layout. True when
// the count changed.
bool SetLineCount(QTextBlock block)
{
    const int lines = block.userState();
    if (lines < 1 || block.layout()->lineCount() > 0 || block.lineCount() == lines)
        return false;
    block.setLineCount(lines);
    return true;
}

}  // namespace

ParagraphLinesLayout::ParagraphLinesLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

void ParagraphLinesLayout::CountLines()
{
    bool changed = false;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        changed = SetLineCount(block) || changed;
    if (changed)
        emit documentSizeChanged(documentSize());
}

void ParagraphLinesLayout::SetExtraWidth(qreal width)
{
    if (width == extraWidth_)
        return;
    extraWidth_ = width;
    emit documentSizeChanged(documentSize());
}

QSizeF ParagraphLinesLayout::documentSize() const
{
    return QPlainTextDocumentLayout::documentSize() + QSizeF(extraWidth_, 0);
}

void ParagraphLinesLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    // The paragraphs from the one the change begins in to the one it ends in.
    bool changed = false;
    const int end = from + charsAdded;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= end;
         block = block.next()) {
        block.setUserState(1 + static_cast<int>(block.text().count(QChar::LineSeparator)));
        changed = SetLineCount(block) || changed;
    }
    if (changed)
        emit documentSizeChanged(documentSize());
}

}  // namespace korvane
