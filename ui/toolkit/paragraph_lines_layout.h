// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of a plain text box whose paragraphs hold several lines each,
// broken by line separators. The plain text layout counts a paragraph it
// has not laid out yet as one line, and lays out only what comes into
// view, so its scroll bar would span a line for each paragraph. This one
// counts every line of every paragraph from the start.
#pragma once

#include <QPlainTextDocumentLayout>

namespace korvane {

class ParagraphLinesLayout : public QPlainTextDocumentLayout {
    Q_OBJECT
public:
    explicit ParagraphLinesLayout(QTextDocument* document);

    // The plain text layout forgets every paragraph's lines when the text
    // width changes; this counts them again.
    void CountLines();

    // Room past the widest line, so the box can scroll as far as another.
    void SetExtraWidth(qreal width);
    QSizeF documentSize() const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    qreal extraWidth_ = 0;
};

}  // namespace korvane
