// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace korvane {

TableKeys::TableKeys(QWidget& window, std::function<void(int by)> step)
    : QObject(&window), window_(window), step_(std::move(step))
{
    // On the application: the widget in focus takes Ctrl+Tab and the page
    // keys before the window or any shortcut would see them.
    qApp->installEventFilter(this);
}

int TableKeys::StepOf(const QKeyEvent& key)
{
    if (!(key.modifiers() & Qt::ControlModifier) || (key.modifiers() & Qt::AltModifier))
        return 0;
    const bool shift = key.modifiers() & Qt::ShiftModifier;
    switch (key.key()) {
    case Qt::Key_Tab:
        return shift ? -1 : 1;
    case Qt::Key_Backtab:  // Shift+Tab as the system names it
        return -1;
    case Qt::Key_PageDown:
        return shift ? 0 : 1;
    case Qt::Key_PageUp:
        return shift ? 0 : -1;
    default:
        return 0;
    }
}

bool TableKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &window_)
        return false;
    const int by = StepOf(*static_cast<QKeyEvent*>(event));
    if (by == 0)
        return false;
    step_(by);
    return true;
}

}  // namespace korvane
