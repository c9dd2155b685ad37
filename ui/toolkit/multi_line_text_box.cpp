// SPDX-License-Identifier: GPL-3.0-or-later
#include "multi_line_text_box.h"

#include <QFontMetricsF>
#include <QTextDocument>

#include "text_conversion.h"

namespace korvane {

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

// Line ends are converted in one pass each way: a box may hold a million
// lines, and replacing them one at a time moves the rest of the text each
// time.
std::u16string MultiLineTextBox::Text() const
{
    // The raw text keeps every character as it stands (toPlainText would
    // turn non-breaking spaces into blanks). Paragraphs end in paragraph
    // separators; a line separator (Shift+Enter) breaks a paragraph into
    // lines the box draws one under the other. Both end a line.
    const QString raw = document()->toRawText();
    const auto* chars = reinterpret_cast<const char16_t*>(raw.utf16());
    const std::size_t size = static_cast<std::size_t>(raw.size());
    std::u16string text;
    text.reserve(size + static_cast<std::size_t>(blockCount()));
    std::size_t from = 0;
    for (std::size_t at = 0; at < size; ++at) {
        if (chars[at] == QChar::ParagraphSeparator || chars[at] == QChar::LineSeparator) {
            text.append(chars + from, at - from).append(u"\r\n");
            from = at + 1;
        }
    }
    text.append(chars + from, size - from);
    return text;
}

void MultiLineTextBox::SetText(std::u16string_view text)
{
    QString plain;
    plain.reserve(static_cast<qsizetype>(text.size()));
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(u"\r\n", from)) != std::u16string_view::npos; from = at + 2)
        plain.append(ToQString(text.substr(from, at - from))).append(QLatin1Char('\n'));
    plain.append(ToQString(text.substr(from)));
    setPlainText(plain);
}

double MultiLineTextBox::TextLeftInParent() const
{
    return x() + viewport()->geometry().x() + document()->documentMargin();
}

double MultiLineTextBox::CharacterWidth() const
{
    return QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0'));
}

}  // namespace korvane
