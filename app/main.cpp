// SPDX-License-Identifier: GPL-3.0-or-later
// korvane: the desktop program. The application owns the record table and
// the window collection and hands them to the windows.
#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <csignal>
#include <cstdio>
#include <string_view>

#include "depth_records.h"
#include "form.h"
#include "form_korvane.h"
#include "settings_file.h"
#include "user_dialogs.h"

int main(int argc, char** argv)
{
    // Answered before the window system starts, so it works without a display.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("korvane %s\n", KORVANE_VERSION);
        return 0;
    }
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
    korvane::AppFacts facts = korvane::AppFacts::FromApplication();
    facts.userConfigDirectory = korvane::UserSettingsFolder();
    auto* main = new korvane::Form_Korvane(forms, depthRecords, dialogs, facts);
    main->Show();
    // `korvane REPORT` opens the report once the settings are applied.
    // The caption names it by its full path, as the open dialog gives it.
    if (const QStringList arguments = QApplication::arguments(); arguments.size() > 1)
        main->OpenReportFile(QFileInfo(arguments.at(1)).absoluteFilePath());
    return QApplication::exec();
}
