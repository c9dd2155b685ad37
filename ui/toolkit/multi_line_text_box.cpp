// SPDX-License-Identifier: GPL-3.0-or-later
#include "multi_line_text_box.h"

#include <QApplication>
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
#include <QTextLayout>

#include <algorithm>

#include "block_search.h"
#include "line_pieces.h"
#include "paragraph_lines_layout.h"
#include "text_conversion.h"

namespace korvane {

namespace {

// A text goes in with this many lines to a paragraph: a paragraph a line
// makes a million-line report take seconds to go in, while a paragraph of
// a few dozen lines is still laid out anew at each keystroke in no time.
constexpr std::size_t kLinesPerParagraph = 32;

// Plain text itself: Qt counts links as text too and offers them as such.
bool OffersText(const QMimeData* source)
{
    return source != nullptr && source->hasFormat(QStringLiteral("text/plain"));
}

}  // namespace

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    auto* textDocument = new QTextDocument(this);
    layout_ = new ParagraphLinesLayout(textDocument);
    textDocument->setDocumentLayout(layout_);
    setDocument(textDocument);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control, as in every other box: a tab typed
    // by chance would shift the columns of a report line.
    setTabChangesFocus(true);
    KeepTabsOneCellWide();
}

// Line ends are converted in one pass each way: a box may hold a million
// lines, and replacing them one at a time moves the rest of the text each
// time.
std::u16string MultiLineTextBox::Text(const std::function<void(double done)>& progress) const
{
    std::u16string text;
    text.reserve(static_cast<std::size_t>(document()->characterCount() + document()->lineCount()));
    Lines(
        [&](std::u16string_view line, bool last) {
            text.append(line);
            if (!last)
                text += u"\r\n";
        },
        progress);
    return text;
}

void MultiLineTextBox::Lines(const std::function<void(std::u16string_view line, bool last)>& line,
                             const std::function<void(double done)>& progress) const
{
    constexpr int kParagraphsBetweenProgress = 1 << 12;
    // Each paragraph's raw text keeps every character as it stands
    // (toPlainText would turn non-breaking spaces into blanks). A line
    // separator breaks a paragraph into lines drawn one under the other;
    // it and each paragraph's end end a line.
    const QTextDocument* textDocument = document();
    const auto size = static_cast<double>(textDocument->characterCount() + textDocument->lineCount());
    double taken = 0;
    int paragraphs = 0;
    for (QTextBlock block = textDocument->firstBlock(); block.isValid(); block = block.next()) {
        if (progress && ++paragraphs % kParagraphsBetweenProgress == 0)
            progress(taken / size);
        const QString paragraph = block.text();
        const std::u16string_view chars(reinterpret_cast<const char16_t*>(paragraph.utf16()),
                                        static_cast<std::size_t>(paragraph.size()));
        const bool lastParagraph = !block.next().isValid();
        for (std::size_t from = 0;;) {
            const std::size_t end = FindAnyOf3<char16_t>(chars, QChar::LineSeparator, QChar::LineSeparator,
                                                         QChar::LineSeparator, from);
            const std::u16string_view piece = chars.substr(from, end == std::u16string_view::npos ? end : end - from);
            line(piece, lastParagraph && end == std::u16string_view::npos);
            taken += static_cast<double>(piece.size() + 2);
            if (end == std::u16string_view::npos)
                break;
            from = end + 1;
        }
    }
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
    std::u16string paragraphs;
    for (std::size_t from = 0, to; from < text.size(); from = to) {
        to = WholeLinePieceEnd(text, from, pieceSize);
        QElapsedTimer piece;
        piece.start();
        ParagraphsOfLines(text.substr(from, to - from), kLinesPerParagraph, paragraphs);
        end.insertText(QString::fromRawData(reinterpret_cast<const QChar*>(paragraphs.data()),
                                            static_cast<qsizetype>(paragraphs.size())));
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

void MultiLineTextBox::FollowHorizontalScroll(const QScrollBar& leader)
{
    connect(&leader, &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        layout_->SetExtraWidth(maximum);
        horizontalScrollBar()->setMaximum(std::max(horizontalScrollBar()->maximum(), maximum));
    });
    connect(&leader, &QScrollBar::valueChanged, this, [this](int value) { horizontalScrollBar()->setValue(value); });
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
            const QRectF paragraph = blockBoundingGeometry(block).translated(contentOffset());  // lays it out
            if (paragraph.top() > event->rect().bottom())
                break;
            const QTextLayout* lines = block.layout();
            const int paragraphEnd = block.length() - 1;
            for (int i = 0; i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                const int start = line.textStart();
                const int next = i + 1 < lines->lineCount() ? lines->lineAt(i + 1).textStart() - 1 : paragraphEnd;
                const int length = next - start;  // without its line separator
                const double top = paragraph.top() + line.y();
                for (const Band& band : bands_) {
                    const int to = band.to < 0 ? length : std::min(band.to, length);
                    if (to > band.from)
                        painter.fillRect(QRectF(left + band.from * cell, top, (to - band.from) * cell, line.height()),
                                         band.colour);
                }
            }
        }
    }
    QPlainTextEdit::paintEvent(event);
}

void MultiLineTextBox::resizeEvent(QResizeEvent* event)
{
    // A new width makes the plain text layout forget the paragraphs' lines
    // and clip the scroll bar to a line a paragraph; the lines are counted
    // again and the view put back where it was.
    const int topLine = verticalScrollBar()->value();
    QPlainTextEdit::resizeEvent(event);
    if (event->oldSize().width() != event->size().width()) {
        layout_->CountLines();
        verticalScrollBar()->setValue(topLine);
    }
    emit Resized();
}

void MultiLineTextBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    doubleClick_.start();
    doubleClickAt_ = event->position();
}

void MultiLineTextBox::SelectLineUnder(QPointF at)
{
    // A third click selects the line under it with its end, as it would if
    // every line were a paragraph of its own.
    QTextCursor line = cursorForPosition(at.toPoint());
    line.movePosition(QTextCursor::StartOfLine);
    line.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    line.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    setTextCursor(line);
}

// The boxes hold report lines and nothing else: content without text (an
// image, links, markup alone, or a clipboard offering no format at all)
// is ignored by a paste and refused by a drop. Qt's own insert must never
// see it, as it reads the first of the offered formats without asking
// whether there is one. Dropped files go on to the window, which opens them;
// a pasted file's path, offered as text beside its link, is text.
bool MultiLineTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return OffersText(source) && !source->hasUrls();
}

void MultiLineTextBox::insertFromMimeData(const QMimeData* source)
{
    if (!OffersText(source))
        return;
    std::u16string paragraphs;
    ParagraphsOfLines(ToText(source->text()), kLinesPerParagraph, paragraphs);
    QTextCursor cursor = textCursor();
    cursor.insertText(ToQString(paragraphs));  // one edit, undone at once
    setTextCursor(cursor);
    ensureCursorVisible();
}

void MultiLineTextBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit Pressed(viewport()->mapToParent(event->position()).x() + x());
    const bool thirdClick = event->button() == Qt::LeftButton && doubleClick_.isValid()
                            && doubleClick_.elapsed() < QApplication::doubleClickInterval()
                            && (event->position() - doubleClickAt_).manhattanLength() < QApplication::startDragDistance();
    doubleClick_.invalidate();
    if (thirdClick) {
        // The plain text box would select the whole paragraph.
        SelectLineUnder(event->position());
        event->accept();
        return;
    }
    QPlainTextEdit::mousePressEvent(event);
}

void MultiLineTextBox::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        emit PressedMove(viewport()->mapToParent(event->position()).x() + x());
    QPlainTextEdit::mouseMoveEvent(event);
}

void MultiLineTextBox::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        KeepTabsOneCellWide();
}

void MultiLineTextBox::KeepTabsOneCellWide()
{
    // The box is a fixed-pitch view of character positions: a tab counts as
    // one character where the lines are cut, so it takes one cell here too.
    // Its tab stops are every cell, so a tab always ends at the next one.
    QTextOption option = document()->defaultTextOption();
    option.setTabStopDistance(CharacterWidth());
    document()->setDefaultTextOption(option);
}

double MultiLineTextBox::CharacterWidth() const
{
    return QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0'));
}

}  // namespace korvane
