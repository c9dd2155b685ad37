// SPDX-License-Identifier: GPL-3.0-or-later
// korvane: the desktop program. The application owns the record table and
// the window collection and hands them to the windows.
#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>
#include <string>
#include <vector>

#include "button_keys.h"
#include "depth_records.h"
#include "form.h"
#include "form_korvane.h"
#include "this_program.h"
#include "settings_file.h"
#include "user_dialogs.h"
#include "visible_focus.h"
#include "window_command.h"

int main(int argc, char** argv)
{
    // Answered before the window system starts, so they need no display.
    const korvane::WindowCommand asked = korvane::ParseWindowCommand(std::vector<std::string>(argv + 1, argv + argc));
    if (std::holds_alternative<korvane::ShowWindowHelp>(asked)) {
        std::fputs(korvane::kWindowUsage, stdout);
        return 0;
    }
    if (std::holds_alternative<korvane::ShowWindowVersion>(asked)) {
        std::printf("korvane %s\n", KORVANE_VERSION);
        return 0;
    }
    korvane::FailWritesPastTheFileSizeLimit();
    korvane::FailWritesIntoABrokenPipe();
    korvane::GiveLargeBlocksBack();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setApplicationVersion(QStringLiteral(KORVANE_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/korvane.svg")));
    korvane::ShowTheFocusEverywhere();
    korvane::PressFocusedButtonsOnEnter();

    // What is left once the window system has taken its own options.
    QStringList left = QApplication::arguments();
    left.removeFirst();
    std::vector<std::string> arguments;
    for (const QString& argument : left)
        arguments.push_back(argument.toStdString());
    const korvane::WindowCommand command = korvane::ParseWindowCommand(arguments);
    if (const auto* mistake = std::get_if<korvane::WindowUsageMistake>(&command)) {
        std::fprintf(stderr, "korvane: %s\nTry 'korvane --help'.\n", mistake->what.c_str());
        return 2;
    }
    const std::optional<std::string>& report = std::get<korvane::OpenWindow>(command).report;
    const std::optional<std::string>& basin = std::get<korvane::OpenWindow>(command).basin;

    korvane::DepthRecords depthRecords;
    korvane::FormCollection forms;
    korvane::QtUserDialogs dialogs;
    korvane::AppFacts facts = korvane::AppFacts::FromApplication();
    facts.userConfigDirectory = korvane::UserSettingsFolder();
    auto* main = new korvane::Form_Korvane(forms, depthRecords, dialogs, facts);
    main->Show();
    // `korvane REPORT` opens the report once the settings are applied.
    // The caption names it by its full path, as the open dialog gives it.
    if (report)
        main->OpenReportFile(QFileInfo(QString::fromStdString(*report)).absoluteFilePath());
    // `korvane --basin FILE` opens the basin window on it.
    if (basin)
        main->ShowBasin(QFileInfo(QString::fromStdString(*basin)).absoluteFilePath());
    return QApplication::exec();
}
