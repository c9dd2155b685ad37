// SPDX-License-Identifier: GPL-3.0-or-later
// A multi-line text box that never wraps, so every line keeps its columns.
// Its text has CR LF between lines, one line for each line it draws; the
// lines it is given go in several to a paragraph. Tab and Shift+Tab move
// the focus on and back; a tab comes in only with the text put in.
#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointF>
#include <QScrollBar>

#include <functional>
#include <string>
#include <vector>

namespace korvane {

class ParagraphLinesLayout;

class MultiLineTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget* parent);

    // `progress`, when given, hears the share taken now and then, and may
    // let the windows repaint meanwhile.
    std::u16string Text(const std::function<void(double done)>& progress = {}) const;
    // The same text a line at a time, never held whole: each line as Text
    // gives it, `last` for the one no line end follows.
    void Lines(const std::function<void(std::u16string_view line, bool last)>& line,
               const std::function<void(double done)>& progress = {}) const;
    // The text goes in a few thousand lines at a time; after each piece
    // `afterPiece` is told the share put in so far, and the rest is left out
    // when it answers false. The undo history starts again and the caret
    // is at the start.
    void SetText(std::u16string_view text, const std::function<bool(double done)>& afterPiece = {});

    // Left edge of the first character cell, in the parent's pixels, after
    // any horizontal scroll, and the width of one character cell of the
    // fixed-pitch font.
    double TextLeftInParent() const;
    double CharacterWidth() const;
    // The left and right edges of the visible text area, in the parent's pixels.
    double VisibleLeftInParent() const;
    double VisibleRightInParent() const;

    // A faint background behind characters `from` (0-based) up to `to` of
    // every line, or to the line's end when `to` is negative. Only the lines
    // in view are painted.
    struct Band {
        int from = 0;
        int to = -1;
        QColor colour;
    };
    void SetBands(std::vector<Band> bands);

    // Scrolls sideways with `leader`, another box's scroll bar, as far as it
    // goes, even past this box's own widest line.
    void FollowHorizontalScroll(const QScrollBar& leader);

signals:
    // The left button went down, or moved while down, at x in the parent's pixels.
    void Pressed(double x);
    void PressedMove(double x);
    // The box has been resized and its text area laid out anew.
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Dropped files are left to the window beneath; dropped text is taken.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    // Pasted and dropped lines go in several to a paragraph too.
    void insertFromMimeData(const QMimeData* source) override;

private:
    void SelectLineUnder(QPointF at);
    void KeepTabsOneCellWide();

    ParagraphLinesLayout* layout_;
    std::vector<Band> bands_;
    QElapsedTimer doubleClick_;  // since the last double click, for a third
    QPointF doubleClickAt_;
};

}  // namespace korvane
