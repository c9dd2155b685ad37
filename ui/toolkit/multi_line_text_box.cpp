#include "multi_line_text_box.h"

#include <QFontMetricsF>
#include <QTextDocument>

#include "text_conversion.h"

namespace korvane {

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

std::u16string MultiLineTextBox::Text() const
{
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return ToText(text);
}

void MultiLineTextBox::SetText(std::u16string_view text)
{
    QString plain = ToQString(text);
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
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
