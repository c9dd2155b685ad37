// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a report: its interval lines fill the report box.
#include "form_korvane.h"

#include <QDir>
#include <QStandardPaths>

#include <optional>

#include "messages.h"
#include "report_reader.h"
#include "text_conversion.h"
#include "wait_cursor.h"

namespace korvane {

namespace {

QString StartFolder()
{
    const QString profile = qEnvironmentVariable("USERPROFILE");
    if (!profile.isEmpty())
        return QDir(profile).filePath(QStringLiteral("My Documents"));
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

}  // namespace

void Form_Korvane::ComOpen_Click()
{
    const auto fileName = dialogs_.OpenFile(QStringLiteral("Text (.txt)|*.txt"), StartFolder(),
                                            QStringLiteral("Open a file..."));
    if (!fileName)
        return;
    std::optional<WaitCursor> hourglass(std::in_place);

    // The report is read whole before the box is touched, so a file that
    // cannot be read leaves the lines already loaded where they are.
    Text report;
    try {
        report = ReadReportFile(std::filesystem::path(fileName->toStdU16String()));
    } catch (const std::exception&) {
        hourglass.reset();  // the pointer is back before the message shows
        dialogs_.Message(ToQString(kOpenErrorMessage));
        return;
    }
    // Set in one call: appending line by line would take time that grows
    // with the square of the report's length.
    TextEdit->SetText(report);
    SetCaption(Caption() + u" => " + ToText(QDir::toNativeSeparators(*fileName)));
}

}  // namespace korvane
