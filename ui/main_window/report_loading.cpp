// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a report: its interval lines fill the report box. The open
// button, a file dropped on the window and a path given at start-up all
// read it the same way. A large report takes seconds; the window keeps
// repainting and shows its progress meanwhile.
#include "form_korvane.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QStandardPaths>
#include <QUrl>

#include <optional>

#include "file_detail.h"
#include "handler_trap.h"
#include "long_work.h"
#include "messages.h"
#include "translated.h"
#include "report_reader.h"
#include "text_conversion.h"
#include "wait_cursor.h"

namespace korvane {

namespace {

// The profile's "My Documents" where there is one; current Windows keeps
// only a hidden link of that name, which the dialog cannot open.
QString StartFolder()
{
    const QString profile = qEnvironmentVariable("USERPROFILE");
    if (!profile.isEmpty()) {
        const QString documents = QDir(profile).filePath(QStringLiteral("My Documents"));
        const QFileInfo folder(documents);
        if (folder.isDir() && !folder.isSymLink() && !folder.isJunction())
            return documents;
    }
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// The share of an open that reading the file takes, about: the rest is
// putting its lines in the report box.
constexpr double kReadingShare = 0.4;

}  // namespace

void Form_Korvane::ComOpen_Click()
{
    const auto fileName = dialogs_.OpenFile(tr("Text (.txt)|*.txt"), StartFolder(), tr("Open a file..."));
    if (!fileName)
        return;
    OpenReport(*fileName);
}

void Form_Korvane::OpenReport(const QString& fileName)
{
    const QScopedValueRollback opening(opening_, true);
    const DeletionHold hold(*this);  // closing the window meanwhile ends the open
    std::optional<WaitCursor> hourglass(std::in_place);
    std::optional<LongWork> work(std::in_place, this, tr("Opening %1").arg(QFileInfo(fileName).fileName()),
                                 longWorkTiming_);

    // The report is read whole before the box is touched, so a file that
    // cannot be read leaves the lines already loaded where they are.
    Text report;
    try {
        const std::filesystem::path path(fileName.toStdU16String());
        report = work->RunAside([&path, &work] {
            return ReadReportFile(path, [&work](double read) { work->ProgressAside(read * kReadingShare); });
        });
    } catch (const LongWork::Cancelled&) {
        return;
    } catch (const std::exception& error) {
        work.reset();
        hourglass.reset();  // the pointer is back before the message shows
        const QString reason = dynamic_cast<const std::bad_alloc*>(&error) ? tr("not enough memory")
                                                                           : QString::fromLocal8Bit(error.what());
        dialogs_.Message(Translated(kOpenErrorMessage), FileDetail(fileName, reason));
        return;
    }
    // A window closed meanwhile takes no report.
    if (Closed() || work->WasCancelled())
        return;
    // An open cancelled while its lines go in leaves the lines that were
    // there before.
    const Text before = TextEdit->document()->isEmpty() ? Text() : TextEdit->Text();
    TextEdit->SetText(report, [&](double done) {
        work->Progress(kReadingShare + done * (1 - kReadingShare));
        return !Closed() && !work->WasCancelled();
    });
    if (Closed())
        return;
    if (work->WasCancelled()) {
        TextEdit->SetText(before);
        return;
    }
    SetCaption(ToText(tr("%1 => %2").arg(ToQString(Caption()), QDir::toNativeSeparators(fileName))));
    reportFile_ = fileName;
}

void Form_Korvane::OpenReportFile(const QString& fileName)
{
    RunTrapped(dialogs_, Translated(kOpenErrorMessage), [&] { OpenReport(fileName); });
}

// A file dropped on the window opens as if chosen in the open dialog,
// but not while a report is being opened or another command runs.
void Form_Korvane::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!opening_ && !forms_.WorkRunning() && urls.size() == 1 && urls.front().isLocalFile())
        event->acceptProposedAction();
}

void Form_Korvane::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (opening_ || forms_.WorkRunning() || urls.size() != 1 || !urls.front().isLocalFile())
        return;
    event->acceptProposedAction();
    OpenReportFile(urls.front().toLocalFile());
}

}  // namespace korvane
