// SPDX-License-Identifier: GPL-3.0-or-later
// Opens a generated report of LINES interval lines in the real windows,
// offscreen, through the open command, then presses Fill Grid and then
// Calculate, ROUNDS times over, and prints each step's median wall time
// and the process's peak memory.
//   window-driver LINES [ROUNDS]
// With --file PATH it opens that file once instead, and prints the time,
// the peak memory and any message the window showed.
//   window-driver --file PATH
#include <QApplication>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <vector>

#include "form_calculate.h"
#include "form_korvane.h"
#include "grid.h"
#include "multi_line_text_box.h"
#include "report_generator.h"
#include "scripted_dialogs.h"

using namespace korvane;

namespace {

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Step>
double Seconds(Step step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return timer.nsecsElapsed() / 1e9;
}

// Opens one given file through the open command.
int OpenOneFile(const QString& path)
{
    QTemporaryDir folder;
    DepthRecords depthRecords;
    FormCollection forms;
    ScriptedDialogs dialogs;
    auto* window = new Form_Korvane(forms, depthRecords, dialogs, {u"Korvane", KORVANE_VERSION_MAJOR, KORVANE_VERSION_MINOR, KORVANE_VERSION_PATCH, folder.path().toStdU16String(), {}});
    window->Show();
    dialogs.messages.clear();  // "No settings file !"
    dialogs.opens = {path};
    const double open = Seconds([&] {
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ComOpen")), Qt::LeftButton);
        QApplication::processEvents();
    });
    const auto* report = window->findChild<MultiLineTextBox*>(QStringLiteral("TextEdit"));
    std::printf("%s: open %.3f s, %d lines in the report box, peak memory %.0f MB, messages: %s\n",
                qPrintable(path), open, report->blockCount() - 1, PeakMegabytes(),
                dialogs.messages.isEmpty() ? "none" : qPrintable(dialogs.messages.join(QStringLiteral(" / "))));
    delete window;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc == 3 && std::string_view(argv[1]) == "--file")
        return OpenOneFile(QString::fromLocal8Bit(argv[2]));
    const std::size_t lines = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    QTemporaryDir folder;
    const QString report = folder.filePath(QStringLiteral("report.txt"));
    {
        const std::string text = bench::GenerateReport(lines);
        std::ofstream(report.toStdString(), std::ios::binary).write(text.data(), std::streamsize(text.size()));
    }
    std::ofstream(folder.filePath(QStringLiteral("settings.ini")).toStdString(), std::ios::binary)
        << "\"[ TextCol_1 ]\"\r\n" << bench::kEnd1 << "\r\n\"[ TextCol_2 ]\"\r\n" << bench::kEnd2 << "\r\n";

    DepthRecords depthRecords;
    FormCollection forms;
    ScriptedDialogs dialogs;
    auto* window = new Form_Korvane(forms, depthRecords, dialogs, {u"Korvane", KORVANE_VERSION_MAJOR, KORVANE_VERSION_MINOR, KORVANE_VERSION_PATCH, folder.path().toStdU16String(), {}});
    window->Show();
    QApplication::processEvents();
    const double baseline = PeakMegabytes();
    const auto click = [&](const char* name) {
        QTest::mouseClick(window->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
        QApplication::processEvents();
    };

    // A drag step: the pointer moves one character along the bar's way, the
    // markers follow and the report box repaints its visible lines.
    auto* bar = window->findChild<QWidget*>(QStringLiteral("FrameCol(1)"));
    auto* reportBox = window->findChild<MultiLineTextBox*>(QStringLiteral("TextEdit"));
    const auto dragSteps = [&] {
        std::vector<double> steps;
        const QPoint grip(bar->width() / 2, 10);
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        const auto moveTo = [&](int column) {
            const double x = reportBox->TextLeftInParent() + column * reportBox->CharacterWidth();
            const QPoint to(static_cast<int>(std::lround(x)) - bar->x(), grip.y());
            QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(bar, &move);
            reportBox->viewport()->repaint();
            window->repaint();
        };
        // Left of the cut column and back, so Fill Grid cuts as before.
        for (int column = 5; column < bench::kEnd1; ++column)
            steps.push_back(Seconds([&] { moveTo(column); }));
        moveTo(bench::kEnd1);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, grip);
        return Median(steps);
    };

    // While the report opens, a timer that should fire every 10 ms measures
    // the longest time the event loop did not run, and looks for the
    // progress window.
    double longestStall = 0;
    bool progressShown = false;
    const auto watchOpen = [&](auto open) {
        QElapsedTimer sinceTick;
        QTimer tick;
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestStall = std::max(longestStall, sinceTick.nsecsElapsed() / 1e9);
            sinceTick.restart();
            for (const auto* progress : window->findChildren<QProgressDialog*>())
                progressShown = progressShown || progress->isVisible();
        });
        sinceTick.start();
        tick.start();
        return Seconds(open);
    };

    std::vector<double> open, drag, fill, exportCsv, calculate;
    double exportXlsx = 0;
    bool complete = true;
    for (int round = 0; round < rounds; ++round) {
        dialogs.opens = {report};
        open.push_back(watchOpen([&] { click("ComOpen"); }));
        drag.push_back(dragSteps());
        fill.push_back(Seconds([&] { click("ComFillGrid"); }));
        dialogs.saves = {korvane::SaveChoice{folder.filePath(QStringLiteral("records.csv")), 0}};
        exportCsv.push_back(Seconds([&] { click("ComExport"); }));
        if (round == 0) {
            dialogs.saves = {korvane::SaveChoice{folder.filePath(QStringLiteral("records.xlsx")), 2}};
            exportXlsx = Seconds([&] { click("ComExport"); });
        }
        Form* calculation = nullptr;
        calculate.push_back(Seconds([&] {
            click("Com_Calculate");
            calculation = forms.Count() > 1 ? forms.At(1) : nullptr;
            if (calculation && !QTest::qWaitFor([&] { return calculation->isActiveWindow(); }, 10000)) {
                std::fprintf(stderr, "the calculation window never became active\n");
                std::exit(1);
            }
            QApplication::processEvents();
        }));
        const auto* grid = window->findChild<Grid*>(QStringLiteral("MSFlexGrid1"));
        const auto* volumes = calculation ? calculation->findChild<Grid*>(QStringLiteral("MSFlexGrid1")) : nullptr;
        complete = complete && std::size_t(grid->Rows() - 1) == lines && volumes
                   && std::size_t(volumes->Rows() - 1) == lines;
        if (calculation)
            calculation->Unload();
        QApplication::processEvents();
    }

    std::printf("%zu interval lines, median of %d: open %.3f s (longest stall %.3f s, progress window %s), drag step %.2f ms, Fill Grid %.3f s, "
                "export CSV %.3f s (Excel %.2f s, once), Calculate %.3f s; peak memory %.0f MB (%.0f MB before "
                "opening)%s\n",
                lines, rounds, Median(open), longestStall, progressShown ? "shown" : "not shown", Median(drag) * 1000, Median(fill), Median(exportCsv), exportXlsx,
                Median(calculate), PeakMegabytes(), baseline,
                complete && dialogs.messages.isEmpty() ? "" : "; INCOMPLETE");
    delete window;
    return complete ? 0 : 1;
}
