// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_strip.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace korvane {

LineStrip::LineStrip(QWidget* parent, QLabel& lines, int linesShown)
    : QScrollArea(parent), lines_(lines), linesShown_(linesShown)
{
    // The label has no frame and no indent, so its lines start at its top
    // and follow each other a line's height apart.
    lines_.setFrameShape(QFrame::NoFrame);
    lines_.setIndent(0);
    lines_.setMargin(0);
    lines_.setAlignment(Qt::AlignTop | Qt::AlignLeft);
    setWidget(&lines_);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);  // the lines take the focus, not their frame
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll of part of a line, by a drag or to show the focus, goes on
    // to the nearest line.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const int line = LineHeight();
        const int lastTop = verticalScrollBar()->maximum() / line * line;
        const int whole = std::min((value + line / 2) / line * line, lastTop);
        if (whole != value)
            verticalScrollBar()->setValue(whole);
    });
    FitHeight();
}

void LineStrip::FitHeight()
{
    verticalScrollBar()->setSingleStep(LineHeight());
    setFixedHeight(linesShown_ * LineHeight() + 2 * frameWidth());
}

bool LineStrip::event(QEvent* event)
{
    const bool handled = QScrollArea::event(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitHeight();
    // The frame drawn, it is drawn over in the highlight colour while the
    // lines have the focus.
    if (event->type() == QEvent::Paint && lines_.hasFocus()) {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Active, QPalette::Highlight));
        for (int edge = 0; edge < std::max(frameWidth(), 1); ++edge)
            painter.drawRect(rect().adjusted(edge, edge, -1 - edge, -1 - edge));
    }
    return handled;
}

bool LineStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &lines_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace korvane
