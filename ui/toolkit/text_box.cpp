// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_box.h"

#include <QKeyEvent>

#include "text_conversion.h"

namespace korvane {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    // A direct connection runs Change before setText returns; setting the text the box already
    // holds emits nothing.
    connect(this, &QLineEdit::textChanged, this, &TextBox::Change, Qt::DirectConnection);
}

std::u16string TextBox::Text() const { return ToText(text()); }

void TextBox::SetText(std::u16string_view text) { setText(ToQString(text)); }

void TextBox::keyPressEvent(QKeyEvent* event)
{
    const int delta = event->key() == Qt::Key_Up         ? 1
                      : event->key() == Qt::Key_Down     ? -1
                      : event->key() == Qt::Key_PageUp   ? 10
                      : event->key() == Qt::Key_PageDown ? -10
                                                         : 0;
    // With a modifier such as Shift held, even these four keys go to the line edit as ordinary
    // input.
    if (delta == 0 || event->modifiers() != Qt::NoModifier)
        return QLineEdit::keyPressEvent(event);
    // The base class is not called, so the key stays accepted and does not go on to the parent.
    emit Step(delta);
}

void TextBox::SetBackColor(const QColor& color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, color);
    setPalette(colours);
}

}  // namespace korvane
