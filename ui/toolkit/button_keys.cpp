// SPDX-License-Identifier: GPL-3.0-or-later
#include "button_keys.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace korvane {

namespace {

// Turns an unmodified Enter into a click on the enabled push button receiving it. Installed on the
// application, it sees events before their targets do, and lets through what it does not answer.
class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad Enter carries KeypadModifier, so that one is ignored.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        // A dialog answers Enter itself, with its default button.
        if (!button || !button->isEnabled() || qobject_cast<QDialog*>(button->window()))
            return false;
        button->animateClick();
        return true;
    }
};

}  // namespace

// The application owns the filter; a second call would add another.
void PressFocusedButtonsOnEnter() { qApp->installEventFilter(new EnterPresses(qApp)); }

}  // namespace korvane
