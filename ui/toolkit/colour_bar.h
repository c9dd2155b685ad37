// SPDX-License-Identifier: GPL-3.0-or-later
// A thin borderless bar of one colour, moved by its left edge, that can be
// dragged sideways: it reports where the pointer is while the left button
// is held, and Escape during a drag cancels it. It does not move itself.
#pragma once

#include <QFrame>
#include <QPointer>

namespace korvane {

class ColourBar : public QFrame {
    Q_OBJECT
public:
    ColourBar(QWidget* parent, const QColor& colour);

    // Left edge in the parent's pixels, rounded to whole pixels.
    void SetLeft(double left);

signals:
    void DragStarted();
    // The pointer's x in the parent's pixels.
    void Dragged(double x);
    void DragCancelled();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void EndDrag();

    bool dragging_ = false;
    QPointer<QWidget> focusBeforeDrag_;
};

}  // namespace korvane
