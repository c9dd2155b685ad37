// SPDX-License-Identifier: GPL-3.0-or-later
// A strip a few lines high over a label of lines: it shows whole lines
// only, at its top and bottom edges too, scrolls a line at a time, and is
// framed in the highlight colour while the label has the focus (a label
// draws no focus of its own).
#pragma once

#include <QLabel>
#include <QScrollArea>

namespace korvane {

class LineStrip : public QScrollArea {
    Q_OBJECT
public:
    LineStrip(QWidget* parent, QLabel& lines, int linesShown);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int LineHeight() const { return lines_.fontMetrics().lineSpacing(); }
    void FitHeight();

    QLabel& lines_;
    int linesShown_;
};

}  // namespace korvane
