// SPDX-License-Identifier: GPL-3.0-or-later
// A single-line text box. Change runs whenever its text changes, by the
// user or by SetText, inside the assignment. Up and Down ask for a step of
// one, Page Up and Page Down for a step of ten; the box's text is left to
// whoever takes the step.
#pragma once

#include <QLineEdit>

#include <string>

namespace korvane {

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent);

    std::u16string Text() const;
    void SetText(std::u16string_view text);
    void SetBackColor(const QColor& color);

signals:
    void Change();
    void Step(int delta);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace korvane
