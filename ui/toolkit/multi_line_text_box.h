// A multi-line text box that never wraps, so each line stays under the
// ruler. Its text has CR LF between lines, as the report box's handlers
// expect.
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
