// SPDX-License-Identifier: GPL-3.0-or-later
#include "colour_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

namespace korvane {

// Shows one flat colour and turns left-button drags into signals. A press starts the drag and
// takes the focus, moves report positions while it lasts, and release or Escape ends it through
// EndDrag, which hands the focus back.
ColourBar::ColourBar(QWidget* parent, const QColor& colour) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colour);
    colours.setColor(QPalette::WindowText, colour);
    setPalette(colours);
    setCursor(Qt::SplitHCursor);
    setFocusPolicy(Qt::NoFocus);
}

void ColourBar::SetLeft(double left) { move(static_cast<int>(std::lround(left)), y()); }

void ColourBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(event);
    dragging_ = true;
    // Escape must reach the bar while it is dragged; the focus goes back
    // where it was when the drag ends.
    focusBeforeDrag_ = QApplication::focusWidget();
    setFocus(Qt::MouseFocusReason);
    emit DragStarted();
    // Parent coordinates stay meaningful even if the bar is moved during the drag. A click without
    // movement still reports one position.
    emit Dragged(mapToParent(event->position()).x());
}

void ColourBar::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        emit Dragged(mapToParent(event->position()).x());
}

void ColourBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragging_ && event->button() == Qt::LeftButton)
        EndDrag();
}

void ColourBar::keyPressEvent(QKeyEvent* event)
{
    if (dragging_ && event->key() == Qt::Key_Escape) {
        // Ending first clears the drag flag, so the button's later release does nothing.
        EndDrag();
        emit DragCancelled();
        return;
    }
    QFrame::keyPressEvent(event);
}

void ColourBar::EndDrag()
{
    dragging_ = false;
    // Null when nothing had the focus before, or when that widget was destroyed during the drag.
    if (focusBeforeDrag_)
        focusBeforeDrag_->setFocus(Qt::OtherFocusReason);
}

}  // namespace korvane
