// SPDX-License-Identifier: GPL-3.0-or-later
#include "multi_line_text_box.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

#include "line_pieces.h"
#include "text_conversion.h"

namespace korvane {

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

// Line ends are converted in one pass each way: a box may hold a million
// lines, and replacing them one at a time moves the rest of the text each
// time.
std::u16string MultiLineTextBox::Text() const
{
    // The raw text keeps every character as it stands (toPlainText would
    // turn non-breaking spaces into blanks). Paragraphs end in paragraph
    // separators; a line separator (Shift+Enter) breaks a paragraph into
    // lines the box draws one under the other. Both end a line.
    const QString raw = document()->toRawText();
    const auto* chars = reinterpret_cast<const char16_t*>(raw.utf16());
    const std::size_t size = static_cast<std::size_t>(raw.size());
    std::u16string text;
    text.reserve(size + static_cast<std::size_t>(blockCount()));
    std::size_t from = 0;
    for (std::size_t at = 0; at < size; ++at) {
        if (chars[at] == QChar::ParagraphSeparator || chars[at] == QChar::LineSeparator) {
            text.append(chars + from, at - from).append(u"\r\n");
            from = at + 1;
        }
    }
    text.append(chars + from, size - from);
    return text;
}

void MultiLineTextBox::SetText(std::u16string_view text, const std::function<bool(double done)>& afterPiece)
{
    // A piece is one edit of the document. Each edit has a cost of its own,
    // so pieces grow while they go in quickly and shrink when one takes so
    // long that the window could not repaint in time.
    constexpr double kSecondsPerPiece = 0.03;
    constexpr std::size_t kSmallestPiece = 1 << 14;
    constexpr std::size_t kLargestPiece = 1 << 23;

    QTextDocument* textDocument = document();
    textDocument->setUndoRedoEnabled(false);  // also forgets the old text's history
    textDocument->clear();
    QTextCursor end(textDocument);
    std::size_t pieceSize = kSmallestPiece;
    for (std::size_t from = 0, to; from < text.size(); from = to) {
        to = WholeLinePieceEnd(text, from, pieceSize);
        QElapsedTimer piece;
        piece.start();
        end.insertText(QString::fromRawData(reinterpret_cast<const QChar*>(text.data() + from),
                                            static_cast<qsizetype>(to - from)));
        // The caret, pushed on by the first piece, waits at the start while
        // the rest goes in after it.
        if (from == 0)
            setTextCursor(QTextCursor(textDocument));
        const double seconds = std::max(piece.nsecsElapsed() / 1e9, 1e-6);
        pieceSize = std::clamp(static_cast<std::size_t>(static_cast<double>(to - from) * kSecondsPerPiece / seconds),
                               kSmallestPiece, kLargestPiece);
        if (afterPiece && !afterPiece(static_cast<double>(to) / static_cast<double>(text.size())))
            break;
    }
    textDocument->setUndoRedoEnabled(true);
    setTextCursor(QTextCursor(textDocument));
}

double MultiLineTextBox::TextLeftInParent() const
{
    return x() + viewport()->geometry().x() + document()->documentMargin() - horizontalScrollBar()->value();
}

double MultiLineTextBox::VisibleLeftInParent() const { return x() + viewport()->geometry().left(); }

double MultiLineTextBox::VisibleRightInParent() const { return x() + viewport()->geometry().right() + 1; }

void MultiLineTextBox::SetBands(std::vector<Band> bands)
{
    bands_ = std::move(bands);
    viewport()->update();
}

void MultiLineTextBox::paintEvent(QPaintEvent* event)
{
    if (!bands_.empty()) {
        QPainter painter(viewport());
        const double cell = CharacterWidth();
        const double left = contentOffset().x() + document()->documentMargin();
        for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
            const QRectF line = blockBoundingGeometry(block).translated(contentOffset());
            if (line.top() > event->rect().bottom())
                break;
            const int length = block.length() - 1;
            for (const Band& band : bands_) {
                const int to = band.to < 0 ? length : std::min(band.to, length);
                if (to > band.from)
                    painter.fillRect(QRectF(left + band.from * cell, line.top(), (to - band.from) * cell, line.height()),
                                     band.colour);
            }
        }
    }
    QPlainTextEdit::paintEvent(event);
}

void MultiLineTextBox::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    emit Resized();
}

bool MultiLineTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return !source->hasUrls() && QPlainTextEdit::canInsertFromMimeData(source);
}

void MultiLineTextBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit Pressed(viewport()->mapToParent(event->position()).x() + x());
    QPlainTextEdit::mousePressEvent(event);
}

void MultiLineTextBox::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        emit PressedMove(viewport()->mapToParent(event->position()).x() + x());
    QPlainTextEdit::mouseMoveEvent(event);
}

double MultiLineTextBox::CharacterWidth() const
{
    return QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0'));
}

}  // namespace korvane
