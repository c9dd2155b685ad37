// korvane: the desktop program. The application owns the record table and
// the window collection and hands them to the windows.
#include <QApplication>
#include <QIcon>

#include <csignal>

#include "depth_records.h"
#include "form.h"
#include "form_korvane.h"
#include "user_dialogs.h"

int main(int argc, char** argv)
{
#ifdef SIGXFSZ
    // A write past the file size limit must fail like a full disk, with a
    // message, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setApplicationVersion(QStringLiteral(KORVANE_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/korvane.svg")));

    korvane::DepthRecords depthRecords;
    korvane::FormCollection forms;
    korvane::QtUserDialogs dialogs;
    auto* main = new korvane::Form_Korvane(forms, depthRecords, dialogs, korvane::AppFacts::FromApplication());
    main->Show();
    return QApplication::exec();
}
