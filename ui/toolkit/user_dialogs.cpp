// SPDX-License-Identifier: GPL-3.0-or-later
#include "user_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include <algorithm>

namespace korvane {

namespace {

// "Text (.txt)|*.txt" becomes Qt's "Text (.txt) (*.txt)".
QString QtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QLatin1String(" (") + parts[i + 1] + QLatin1Char(')');
    return filters.join(QLatin1String(";;"));
}

int Ask(QMessageBox::StandardButtons buttons, const QString& text, const QString& detail = QString())
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, buttons,
                    QApplication::activeWindow());
    box.setInformativeText(detail);
    return box.exec();
}

}  // namespace

void QtUserDialogs::Message(const QString& text, const QString& detail) { Ask(QMessageBox::Ok, text, detail); }

bool QtUserDialogs::AskYesNo(const QString& text)
{
    return Ask(QMessageBox::Yes | QMessageBox::No, text) == QMessageBox::Yes;
}

std::optional<QString> QtUserDialogs::OpenFile(const QString& filter, const QString& initDir, const QString& title)
{
    const QString file = QFileDialog::getOpenFileName(QApplication::activeWindow(), title, initDir, QtFilter(filter));
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<SaveChoice> QtUserDialogs::SaveFile(const QStringList& filters, const QString& initialFile,
                                                 const QString& title)
{
    QString selected = filters.value(0);
    const QString file = QFileDialog::getSaveFileName(QApplication::activeWindow(), title, initialFile,
                                                      filters.join(QLatin1String(";;")), &selected);
    if (file.isEmpty())
        return std::nullopt;
    return SaveChoice{file, static_cast<int>(std::max<qsizetype>(filters.indexOf(selected), 0))};
}

}  // namespace korvane
