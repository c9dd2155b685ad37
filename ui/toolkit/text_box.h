// SPDX-License-Identifier: GPL-3.0-or-later
// A single-line text box. Change runs whenever its text changes, by the
// user or by SetText, inside the assignment.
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
};

}  // namespace korvane
