// SPDX-License-Identifier: GPL-3.0-or-later
// Opens a generated report of LINES interval lines in the real windows,
// offscreen, and runs every command that can take long once: open, Suggest, Fill
// Grid, Calculate, the calculation window's rebuild, selecting and copying all records,
// the CSV, TSV and Excel exports, then Fill Grid again and the rebuild that follows. Prints each one's wall time and the
// longest stall of the event loop during it, then the peak memory.
//   window-driver LINES
// With --file PATH it opens that file once instead, and prints the time,
// the peak memory and any message the window showed.
//   window-driver --file PATH
// With --capacity LINES it opens a survey of LINES intervals 0.01 m apart,
// calculates, types a step of 0.01, compares with a second survey of as
// many intervals shifted by half of one, then runs Fill Grid again and the
// rebuild with both tables.
//   window-driver --capacity LINES
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <vector>

#include "form_basin.h"
#include "form_calculate.h"
#include "form_korvane.h"
#include "grid.h"
#include "multi_line_text_box.h"
#include "report_generator.h"
#include "scripted_dialogs.h"
#include "text_box.h"
#include "this_program.h"

using namespace korvane;

namespace {

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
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

// The process's memory now, in MB.
double MegabytesNow()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Runs one command and measures its wall time and the longest time the
// event loop did not run meanwhile, seen by a timer that should fire
// every 10 ms.
struct Measured {
    double seconds = 0;
    double longestStall = 0;
    bool progressShown = false;
};

template <typename Command>
Measured Measure(Command command)
{
    Measured measured;
    QElapsedTimer sinceTick;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        measured.longestStall = std::max(measured.longestStall, sinceTick.nsecsElapsed() / 1e9);
        sinceTick.restart();
        for (const QWidget* top : QApplication::topLevelWidgets())
            measured.progressShown = measured.progressShown || (qobject_cast<const QProgressDialog*>(top) && top->isVisible());
    });
    QElapsedTimer timer;
    timer.start();
    sinceTick.start();
    tick.start();
    command();
    measured.longestStall = std::max(measured.longestStall, sinceTick.nsecsElapsed() / 1e9);
    measured.seconds = timer.nsecsElapsed() / 1e9;
    return measured;
}

void Report(const char* name, const Measured& m)
{
    std::printf("%s: %.3f s, longest stall %.3f s%s\n", name, m.seconds, m.longestStall,
                m.progressShown ? " (progress window shown)" : "");
    std::fprintf(stderr, "  (%s: memory now %.0f MB, peak %.0f MB)\n", name, MegabytesNow(), PeakMegabytes());
    std::fflush(stdout);
}

void WriteReportFile(const QString& path, std::size_t lines, bench::ReportShape shape)
{
    std::ofstream file(path.toStdString(), std::ios::binary);
    bench::WriteReport(lines, [&](const std::string& piece) { file.write(piece.data(), std::streamsize(piece.size())); },
                       shape);
}

void WriteSettings(const QTemporaryDir& folder)
{
    std::ofstream(folder.filePath(QStringLiteral("settings.ini")).toStdString(), std::ios::binary)
        << "\"[ TextCol_1 ]\"\r\n" << bench::kEnd1 << "\r\n\"[ TextCol_2 ]\"\r\n" << bench::kEnd2 << "\r\n";
}

// The main window as the program starts it, its folder holding settings.ini.
Form_Korvane* StartWindow(const QTemporaryDir& folder, FormCollection& forms, DepthRecords& depthRecords,
                          ScriptedDialogs& dialogs)
{
    auto* window = new Form_Korvane(forms, depthRecords, dialogs,
                                    {u"Korvane", KORVANE_VERSION_MAJOR, KORVANE_VERSION_MINOR, KORVANE_VERSION_PATCH,
                                     folder.path().toStdU16String(), {}});
    window->Show();
    QApplication::processEvents();
    return window;
}

void Click(QWidget* in, const char* name)
{
    QTest::mouseClick(in->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    QApplication::processEvents();
}

// The report opened, its records filled in and calculated: the calculation
// window once it is active, else nothing (told).
Form* CalculationOf(Form_Korvane* window, FormCollection& forms, ScriptedDialogs& dialogs, const QString& report)
{
    dialogs.opens = {report};
    Click(window, "ComOpen");
    Click(window, "ComFillGrid");
    Click(window, "Com_Calculate");
    Form* calculation = forms.Count() > 1 ? forms.At(1) : nullptr;
    if (!calculation || !QTest::qWaitFor([&] { return calculation->isActiveWindow(); }, 10000)) {
        std::fputs("the calculation window did not become active\n", stderr);
        return nullptr;
    }
    QApplication::processEvents();
    return calculation;
}

int CapacityRun(std::size_t lines)
{
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("a.txt")), second = folder.filePath(QStringLiteral("b.txt"));
    WriteReportFile(first, lines, {-1000.0, 0.01, 1.0});
    WriteReportFile(second, lines, {-999.995, 0.01, 0.9});
    WriteSettings(folder);

    DepthRecords depthRecords;
    FormCollection forms;
    ScriptedDialogs dialogs;
    auto* window = StartWindow(folder, forms, depthRecords, dialogs);
    const auto click = Click;
    Form* calculation = CalculationOf(window, forms, dialogs, first);
    if (!calculation)
        return 1;

    const auto typeStep = [&](const QString& text) {
        auto* step = calculation->findChild<TextBox*>(QStringLiteral("TextStep"));
        step->selectAll();
        step->insert(text);
        QApplication::processEvents();
    };
    const auto backToCalculation = [&] {
        QApplication::setActiveWindow(calculation);
        QApplication::processEvents();
    };
    Report("step 0.01", Measure([&] { typeStep(QStringLiteral("0.01")); }));
    dialogs.saves = {korvane::SaveChoice{folder.filePath(QStringLiteral("steps.pdf")), 0}};
    Report("report PDF of the steps", Measure([&] { click(calculation, "ComReport"); }));
    std::printf("  steps.pdf: %.1f MB\n", QFileInfo(folder.filePath(QStringLiteral("steps.pdf"))).size() / 1e6);
    dialogs.opens = {second};
    dialogs.endsAnswers = {ColumnEndsAnswer{}};
    Report("compare", Measure([&] { click(calculation, "ComCompare"); }));
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    Report("Fill Grid again", Measure([&] { click(window, "ComFillGrid"); }));
    Report("rebuild with steps and comparison", Measure(backToCalculation));
    const auto rows = [&](const char* name) {
        const auto* grid = calculation->findChild<Grid*>(QLatin1String(name));
        return grid ? grid->Rows() - 1 : -1;
    };
    std::printf("%d step rows, %d comparison rows\n", rows("GridSteps"), rows("GridComparison"));
    // Without the step the comparison is at both tables' depths: twice the rows.
    Report("step cleared", Measure([&] { typeStep(QString()); }));
    const int compared = rows("GridComparison");
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    click(window, "ComFillGrid");
    Report("rebuild with the comparison", Measure(backToCalculation));
    std::printf("%d comparison rows; peak memory %.0f MB; messages: %s\n", rows("GridComparison"), PeakMegabytes(),
                dialogs.messages.isEmpty() ? "none" : qPrintable(dialogs.messages.join(QStringLiteral(" / "))));
    const bool complete = compared > 0 && rows("GridComparison") == compared;
    delete window;
    return complete ? 0 : 1;
}

// A basin of five surveys of `lines` lines each in the basin window, read
// from a survey list, their tables made, then a projected date, a
// reference and a step typed.
int SeriesRun(std::size_t lines)
{
    QTemporaryDir folder;
    const char* dates[] = {"1970-06-01", "1980-06-01", "1990-06-01", "2000-06-01", "2010-06-01"};
    std::string list = "file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,convention,name\r\n";
    for (int s = 0; s < 5; ++s) {
        const QString name = QStringLiteral("survey%1.txt").arg(s);
        WriteReportFile(folder.filePath(name), lines, {-1000.0, 0.01, 1.0 - 0.05 * s});
        // A basin takes each survey's own column ends.
        list += name.toStdString() + "," + dates[s] + "," + std::to_string(bench::kEnd1) + ","
                + std::to_string(bench::kEnd2) + ",,,,,,,\r\n";
    }
    const QString listFile = folder.filePath(QStringLiteral("basin.csv"));
    std::ofstream(listFile.toStdString(), std::ios::binary) << list;
    WriteSettings(folder);

    DepthRecords depthRecords;
    FormCollection forms;
    ScriptedDialogs dialogs;
    auto* window = StartWindow(folder, forms, depthRecords, dialogs);
    const auto click = Click;
    Form_Basin* basin = nullptr;
    Report("open the basin window", Measure([&] {
               window->ShowBasin();
               QApplication::processEvents();
           }));
    for (int i = 0; i < forms.Count() && !basin; ++i)
        basin = qobject_cast<Form_Basin*>(forms.At(i));
    if (!basin)
        return 1;
    const auto type = [&](const char* box, const QString& text) {
        auto* typed = basin->findChild<TextBox*>(QLatin1String(box));
        typed->selectAll();
        typed->insert(text);
        QApplication::processEvents();
    };
    dialogs.opens = {listFile};
    Report("open the survey list (five surveys read, the tables made)",
           Measure([&] { click(basin, "ComOpenSurveyList"); }));
    Report("projected date typed", Measure([&] { type("TextProjectedDate", QStringLiteral("2040-01-01")); }));
    Report("reference typed", Measure([&] { type("TextReference", QStringLiteral("-500")); }));
    Report("step typed", Measure([&] { type("TextStep", QStringLiteral("1")); }));
    const auto* loss = basin->findChild<Grid*>(QStringLiteral("Grid Loss"));
    const int surveys = loss ? loss->Rows() - 1 : -1;
    std::printf("%d surveys in the loss table; peak memory %.0f MB; messages: %s\n", surveys, PeakMegabytes(),
                dialogs.messages.isEmpty() ? "none" : qPrintable(dialogs.messages.join(QStringLiteral(" / "))));
    delete window;
    return surveys == 5 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    korvane::GiveLargeBlocksBack();  // as the program does
    QApplication application(argc, argv);
    if (argc == 3 && std::string_view(argv[1]) == "--file")
        return OpenOneFile(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::string_view(argv[1]) == "--capacity")
        return CapacityRun(std::strtoull(argv[2], nullptr, 10));
    if (argc == 3 && std::string_view(argv[1]) == "--series")
        return SeriesRun(std::strtoull(argv[2], nullptr, 10));
    const std::size_t lines = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000;

    QTemporaryDir folder;
    const QString report = folder.filePath(QStringLiteral("report.txt"));
    WriteReportFile(report, lines, {});
    WriteSettings(folder);

    DepthRecords depthRecords;
    FormCollection forms;
    ScriptedDialogs dialogs;
    auto* window = StartWindow(folder, forms, depthRecords, dialogs);
    const double baseline = PeakMegabytes();
    const auto click = [&](const char* name) {
        QTest::mouseClick(window->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
        QApplication::processEvents();
    };
    const auto report_ = Report;
    bool complete = true;
    const auto expect = [&](bool holds, const char* what) {
        if (!holds) {
            std::fprintf(stderr, "not as expected: %s\n", what);
            complete = false;
        }
    };

    dialogs.opens = {report};
    report_("open", Measure([&] { click("ComOpen"); }));
    {
        // A drag step: the pointer moves one character along the bar's way,
        // the markers follow and the report box repaints its visible lines;
        // left of the cut column and back, so Fill Grid cuts as before.
        auto* bar = window->findChild<QWidget*>(QStringLiteral("FrameCol(1)"));
        auto* reportBox = window->findChild<MultiLineTextBox*>(QStringLiteral("TextEdit"));
        const QPoint grip(bar->width() / 2, 10);
        const auto moveTo = [&](int column) {
            const double x = reportBox->TextLeftInParent() + column * reportBox->CharacterWidth();
            const QPoint to(static_cast<int>(std::lround(x)) - bar->x(), grip.y());
            QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(bar, &move);
            reportBox->viewport()->repaint();
            window->repaint();
        };
        std::vector<double> steps;
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        for (int column = 5; column < bench::kEnd1; ++column)
            steps.push_back(Measure([&] { moveTo(column); }).seconds);
        moveTo(bench::kEnd1);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, grip);
        std::sort(steps.begin(), steps.end());
        std::printf("drag step: %.2f ms (median of %zu)\n", steps[steps.size() / 2] * 1000, steps.size());
    }
    report_("Suggest", Measure([&] { click("ComSuggest"); }));
    // Past 4,000,000 lines the generated depths outgrow their columns, and
    // Suggest may choose other ends than the first lines have.
    std::fprintf(stderr, "  (Suggest: ends %d and %d)\n", window->ColumnEnd(1), window->ColumnEnd(2));
    report_("Fill Grid", Measure([&] { click("ComFillGrid"); }));
    auto* grid = window->findChild<Grid*>(QStringLiteral("MSFlexGrid1"));
    expect(std::size_t(grid->Rows() - 1) == lines, "a grid row for every line");

    Form* calculation = nullptr;
    report_("Calculate", Measure([&] {
        click("Com_Calculate");
        // The window comes a moment after the click's events are done; on
        // the offscreen platform a progress window closing may leave no
        // window active, where a desktop would give it back.
        expect(QTest::qWaitFor([&] {
            calculation = forms.Count() > 1 ? forms.At(1) : nullptr;
            return calculation && calculation->isVisible();
        }, 10000), "the calculation window is shown");
        if (calculation && !calculation->isActiveWindow())
            QApplication::setActiveWindow(calculation);
        QApplication::processEvents();
    }));
    const auto* volumes = calculation ? calculation->findChild<Grid*>(QStringLiteral("MSFlexGrid1")) : nullptr;
    expect(volumes && std::size_t(volumes->Rows() - 1) == lines, "a volume row for every record");
    if (calculation) {
        QApplication::setActiveWindow(window);
        QApplication::processEvents();
        report_("rebuild", Measure([&] {
            QApplication::setActiveWindow(calculation);
            QApplication::processEvents();
        }));
    }

    QApplication::setActiveWindow(window);
    grid->setFocus();
    report_("select all", Measure([&] {
        QTest::keySequence(grid, QKeySequence::SelectAll);
        QApplication::processEvents();
    }));
    report_("copy all", Measure([&] {
        QTest::keySequence(grid, QKeySequence::Copy);
        QApplication::processEvents();
    }));
    // Counted in the bytes kept, as reading them as text would copy them again.
    expect(std::size_t(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")).count('\n')) == lines,
           "a copied line for every row");
    grid->clearSelection();

    const auto exportAs = [&](const char* name, const char* file, int filter) {
        dialogs.saves = {korvane::SaveChoice{folder.filePath(QLatin1String(file)), filter}};
        dialogs.messages.clear();
        report_(name, Measure([&] { click("ComExport"); }));
        if (!dialogs.messages.isEmpty())
            std::printf("  %s: %s\n", name, qPrintable(dialogs.messages.join(QStringLiteral(" / "))));
    };
    exportAs("export CSV", "records.csv", 0);
    exportAs("export TSV", "records.tsv", 1);
    exportAs("export Excel", "records.xlsx", 2);

    // Fill Grid again while the calculation window is open, then back to
    // it: the records and then the volume rows are built anew while the
    // old ones stay until the new are in.
    if (calculation) {
        QApplication::setActiveWindow(window);
        QApplication::processEvents();
        report_("Fill Grid again", Measure([&] { click("ComFillGrid"); }));
        report_("rebuild after it", Measure([&] {
            QApplication::setActiveWindow(calculation);
            QApplication::processEvents();
        }));
    }

    std::printf("peak memory %.0f MB (%.0f MB before opening)%s\n", PeakMegabytes(), baseline,
                complete ? "" : "; INCOMPLETE");
    delete window;
    return complete ? 0 : 1;
}
