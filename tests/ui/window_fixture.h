// SPDX-License-Identifier: GPL-3.0-or-later
// A main window started as the program starts it, in a program folder of
// its own, with scripted dialogs.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTest>

#include <memory>

#include "depth_records.h"
#include "form.h"
#include "form_basin.h"
#include "form_calculate.h"
#include "form_korvane.h"
#include "grid.h"
#include "multi_line_text_box.h"
#include "scripted_dialogs.h"
#include "scroll_bar.h"
#include "text_box.h"
#include "text_conversion.h"

struct WindowFixture {
    QTemporaryDir programDir;
    QTemporaryDir userHome;  // the user's configuration folder for Korvane is korvane/ in it
    korvane::DepthRecords depthRecords;
    korvane::FormCollection forms;
    ScriptedDialogs dialogs;
    QPointer<korvane::Form_Korvane> window;

    // Writes settings.ini beside the program first when `settings` is
    // given, and into the user's folder when `userSettings` is.
    explicit WindowFixture(const std::optional<QByteArray>& settings = std::nullopt,
                           const std::optional<QByteArray>& userSettings = std::nullopt)
    {
        if (settings)
            WriteFile(QStringLiteral("settings.ini"), *settings);
        if (userSettings) {
            QDir(userHome.path()).mkdir(QStringLiteral("korvane"));
            QFile file(UserFolder() + QStringLiteral("/settings.ini"));
            file.open(QIODevice::WriteOnly);
            file.write(*userSettings);
        }
        window = new korvane::Form_Korvane(forms, depthRecords, dialogs,
                                           {u"Korvane", KORVANE_VERSION_MAJOR, KORVANE_VERSION_MINOR,
                                            KORVANE_VERSION_PATCH, programDir.path().toStdU16String(),
                                            UserFolder().toStdU16String()});
        window->Show();
    }

    QString UserFolder() const { return userHome.filePath(QStringLiteral("korvane")); }

    ~WindowFixture()
    {
        for (int i = forms.Count() - 1; i >= 0; --i)
            delete forms.At(i);
    }

    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = programDir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    QByteArray ReadFile(const QString& name) const
    {
        QFile file(programDir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    template <typename T>
    T* Control(const char* name) const
    {
        return window->findChild<T*>(QLatin1String(name));
    }
    korvane::TextBox* TextCol(int i) const { return Control<korvane::TextBox>(QStringLiteral("TextCol(%1)").arg(i).toLatin1()); }
    korvane::HScrollBar* HScrollCol(int i) const
    {
        return Control<korvane::HScrollBar>(QStringLiteral("HScrollCol(%1)").arg(i).toLatin1());
    }
    QWidget* FrameCol(int i) const { return Control<QWidget>(QStringLiteral("FrameCol(%1)").arg(i).toLatin1()); }
    korvane::MultiLineTextBox* TextEdit() const { return Control<korvane::MultiLineTextBox>("TextEdit"); }
    korvane::Grid* Grid() const { return Control<korvane::Grid>("MSFlexGrid1"); }
    void Click(const char* button) const { QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton); }

    // Replaces the box's text in one edit, as a paste does.
    void Type(int i, const QString& text) const
    {
        TextCol(i)->selectAll();
        TextCol(i)->insert(text);
    }

    // Where `box` draws the left edge of the character after `column`
    // characters of line `line`, in the window's pixels.
    double DrawnLeft(const QPlainTextEdit* box, int line, int column) const
    {
        // A paragraph may hold several lines, broken by line separators.
        const QTextBlock block = box->document()->findBlockByLineNumber(line);
        const QStringList lines = block.text().split(QChar::LineSeparator);
        int position = block.position() + column;
        for (int i = 0; i < line - block.firstLineNumber(); ++i)
            position += static_cast<int>(lines[i].size()) + 1;
        QTextCursor cursor(box->document());
        cursor.setPosition(position);
        return box->viewport()->mapTo(window, box->cursorRect(cursor).topLeft()).x();
    }

    // Where the report box draws the boundary after character `column` of
    // its lines. A report line of 80 characters stands in while measuring
    // when the box holds none that long.
    double Boundary(int column) const
    {
        korvane::MultiLineTextBox* box = TextEdit();
        if (box->document()->firstBlock().text().section(QChar::LineSeparator, 0, 0).size() >= column)
            return DrawnLeft(box, 0, column);
        const std::u16string kept = box->Text();
        box->SetText(std::u16string(80, u'8'));
        const double left = DrawnLeft(box, 0, column);
        box->SetText(kept);
        return left;
    }
    double BarMiddle(int i) const { return FrameCol(i)->x() + FrameCol(i)->width() / 2.0; }

    korvane::Form_Calculate* Calculation() const
    {
        for (int i = 0; i < forms.Count(); ++i)
            if (auto* form = qobject_cast<korvane::Form_Calculate*>(forms.At(i)))
                return form;
        return nullptr;
    }

    korvane::Form_Basin* Basin() const
    {
        for (int i = 0; i < forms.Count(); ++i)
            if (auto* form = qobject_cast<korvane::Form_Basin*>(forms.At(i)))
                return form;
        return nullptr;
    }

    // Clicks Calculate and waits until the calculation window it opens has
    // become active (or has closed itself).
    void ClickCalculate() const
    {
        Click("Com_Calculate");
        if (QPointer<QWidget> calculation = Calculation())
            QVERIFY2(QTest::qWaitFor([&] {
                         return !calculation || !calculation->isVisible() || calculation->isActiveWindow();
                     }),
                     "the calculation window neither became active nor closed");
        QApplication::processEvents();
    }

    // Makes `widget` the active window and lets its activation run.
    static void Activate(QWidget* widget)
    {
        widget->activateWindow();
        QApplication::setActiveWindow(widget);
        QApplication::processEvents();
    }

    void Close() const
    {
        window->close();
        QApplication::processEvents();
    }
};

// A grid's row as the user reads it, cell by cell.
inline QStringList GridRowCells(const korvane::Grid& grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        cells << korvane::ToQString(grid.TextMatrix(row, c));
    return cells;
}

inline QByteArray SettingsBytes(int end1, int end2)
{
    return QStringLiteral("\"[ TextCol_1 ]\"\r\n%1\r\n\"[ TextCol_2 ]\"\r\n%2\r\n").arg(end1).arg(end2).toLatin1();
}

// The sample report's records cut at 22 and 36, with the calculation
// window open. With `copyAs`, the sample is opened from a copy of that
// name in the program's folder, which a test may change or take away.
struct CalculatedSample {
    WindowFixture f{SettingsBytes(22, 36)};
    korvane::Form_Calculate* calculation = nullptr;
    explicit CalculatedSample(const QString& copyAs = {})
    {
        QString report = QStringLiteral(KORVANE_SAMPLE_REPORT);
        if (!copyAs.isEmpty()) {
            const QString copy = f.programDir.filePath(copyAs);
            QDir().mkpath(QFileInfo(copy).path());
            QFile::copy(report, copy);
            report = copy;
        }
        f.dialogs.opens = {report};
        f.Click("ComOpen");
        f.Click("ComFillGrid");
        f.ClickCalculate();
        calculation = f.Calculation();
    }
    template <typename T>
    T* Control(const QString& name) const
    {
        return calculation->findChild<T*>(name);
    }
};
