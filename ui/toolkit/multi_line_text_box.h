// SPDX-License-Identifier: GPL-3.0-or-later
// A multi-line text box that never wraps, so every line keeps its columns.
// Its text has CR LF between lines, one line for each line it draws.
#pragma once

#include <QPlainTextEdit>

#include <string>

namespace korvane {

class MultiLineTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget* parent);

    std::u16string Text() const;
    void SetText(std::u16string_view text);

    // Left edge of the first character cell, in the parent's pixels, and
    // the width of one character cell of the fixed-pitch font.
    double TextLeftInParent() const;
    double CharacterWidth() const;
};

}  // namespace korvane
