// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the README's pictures from the current build: the real windows,
// offscreen, with the sample reports, each grabbed as a user would see it
// once the commands have run; the comparison and the basin also as a
// screen of 144 dpi shows them.
// With REPORT_PDF, the PDF report of the basin window (the series, the
// zones and the pay volumes) is written there too, to be looked at.
//   screenshots EXAMPLES_FOLDER OUTPUT_FOLDER [REPORT_PDF]
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <cstdio>

#include "form_basin.h"
#include "grid.h"
#include "survey_facts_dialog.h"
#include "visible_focus.h"
#include "window_fixture.h"

namespace {

bool Save(QWidget* window, const QDir& out, const char* name)
{
    QApplication::processEvents();
    const QString file = out.filePath(QLatin1String(name));
    if (!window->grab().save(file)) {
        std::fprintf(stderr, "screenshots: %s could not be written\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

void TypeStep(QWidget* calculation, const QString& step)
{
    auto* box = calculation->findChild<korvane::TextBox*>(QStringLiteral("TextStep"));
    box->selectAll();
    box->insert(step);
    QApplication::processEvents();
}

// The calculation window after Compare… and the basin window as a screen of
// 1280 by 800 at 144 dpi shows them: the font half as large again from the
// start, each window as large as that screen leaves it beside a task bar.
bool SaveAt144Dpi(const QDir& examples, const QDir& out)
{
    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPointSizeF(normal.pointSizeF() * 1.5);
    QApplication::setFont(large);
    const auto restore = qScopeGuard([&normal] { QApplication::setFont(normal); });
    const QSize screen(1280, 800 - 40);
    WindowFixture f(SettingsBytes(22, 36));
    f.dialogs.opens = {examples.filePath(QStringLiteral("sample-report.txt"))};
    f.Click("ComOpen");
    f.Click("ComFillGrid");
    f.ClickCalculate();
    QWidget* calculation = f.Calculation();
    if (!calculation)
        return false;
    if (!calculation->isActiveWindow())
        WindowFixture::Activate(calculation);
    TypeStep(calculation, QStringLiteral("0.5"));
    f.dialogs.opens = {examples.filePath(QStringLiteral("later-survey.txt"))};
    f.dialogs.endsAnswers = {ColumnEndsAnswer{ColumnEndsAnswer::Press::SuggestThenOk, std::nullopt}};
    QTest::mouseClick(calculation->findChild<QPushButton*>(QStringLiteral("ComCompare")), Qt::LeftButton);
    calculation->resize(screen);
    bool saved = Save(calculation, out, "comparison-144.png");
    f.window->ShowBasin(examples.filePath(QStringLiteral("basin.txt")));
    auto* basin = f.Basin();
    if (!basin)
        return false;
    basin->resize(screen);
    basin->findChild<QListWidget*>(QStringLiteral("ListTables"))->setCurrentRow(1);
    return Save(basin, out, "basin-144.png") && saved;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    korvane::ShowTheFocusEverywhere();  // as the program draws its windows
    if (argc != 3 && argc != 4) {
        std::fputs("usage: screenshots EXAMPLES_FOLDER OUTPUT_FOLDER [REPORT_PDF]\n", stderr);
        return 2;
    }
    const QDir examples(QString::fromLocal8Bit(argv[1])), out(QString::fromLocal8Bit(argv[2]));
    if (!SaveAt144Dpi(examples, out)) {
        std::fputs("screenshots: the windows at 144 dpi could not be made\n", stderr);
        return 1;
    }
    WindowFixture f(SettingsBytes(22, 36));

    // The sample report cut at 22 and 36, its records listed.
    f.dialogs.opens = {examples.filePath(QStringLiteral("sample-report.txt"))};
    f.Click("ComOpen");
    f.Click("ComFillGrid");
    bool saved = Save(f.window, out, "screenshot.png");

    // A larger window after Suggest.
    f.window->resize(900, 750);
    f.Click("ComSuggest");
    f.Click("ComFillGrid");
    saved = Save(f.window, out, "preview.png") && saved;

    // The calculation window with a step table, then the later survey compared.
    f.ClickCalculate();
    QWidget* calculation = f.Calculation();
    if (!calculation) {
        std::fputs("screenshots: the calculation window did not open\n", stderr);
        return 1;
    }
    // Wine's offscreen platform may leave the new window inactive, and the
    // window fills its table as it becomes active.
    if (!calculation->isActiveWindow())
        WindowFixture::Activate(calculation);
    TypeStep(calculation, QStringLiteral("0.5"));
    saved = Save(calculation, out, "calculation.png") && saved;
    f.dialogs.opens = {examples.filePath(QStringLiteral("later-survey.txt"))};
    f.dialogs.endsAnswers = {ColumnEndsAnswer{ColumnEndsAnswer::Press::SuggestThenOk, std::nullopt}};
    QTest::mouseClick(calculation->findChild<QPushButton*>(QStringLiteral("ComCompare")), Qt::LeftButton);
    calculation->resize(1100, 820);
    saved = Save(calculation, out, "comparison.png") && saved;

    // The sample on a datum of 100 m, in feet and cubic yards.
    QTest::mouseClick(calculation->findChild<QPushButton*>(QStringLiteral("ComClearComparison")), Qt::LeftButton);
    f.dialogs.fieldsAnswers = {
        std::vector<std::pair<QString, QString>>{{korvane::SurveyFactsLabels::Datum(), QStringLiteral("100")},
                                                 {korvane::SurveyFactsLabels::DatumName(), QStringLiteral("site grid")}},
        std::vector<std::pair<QString, QString>>{{korvane::SurveyFactsLabels::LengthUnit(), QStringLiteral("ft")},
                                                 {korvane::SurveyFactsLabels::VolumeUnit(), QStringLiteral("yd³")}}};
    QTest::mouseClick(calculation->findChild<QPushButton*>(QStringLiteral("ComSurveyFacts")), Qt::LeftButton);
    QTest::mouseClick(calculation->findChild<QPushButton*>(QStringLiteral("ComUnits")), Qt::LeftButton);
    TypeStep(calculation, QStringLiteral("1"));
    saved = Save(calculation, out, "elevations.png") && saved;

    // The basin of the two example reports, at 1024 by 768: the loss in
    // front, then the zones.
    f.window->ShowBasin(examples.filePath(QStringLiteral("basin.txt")));
    auto* basin = f.Basin();
    if (!basin) {
        std::fputs("screenshots: the basin window did not open\n", stderr);
        return 1;
    }
    basin->resize(basin->size().boundedTo(QSize(1024, 740)).expandedTo(QSize(1024, 740)));
    auto* tables = basin->findChild<QListWidget*>(QStringLiteral("ListTables"));
    tables->setCurrentRow(1);
    saved = Save(basin, out, "basin.png") && saved;
    tables->setCurrentRow(5);
    saved = Save(basin, out, "basin-zones.png") && saved;
    if (argc == 4) {
        f.dialogs.saves = {korvane::SaveChoice{QString::fromLocal8Bit(argv[3]), 0}};
        QTest::mouseClick(basin->findChild<QPushButton*>(QStringLiteral("ComReport")), Qt::LeftButton);
    }
    if (!f.dialogs.messages.isEmpty())
        std::fprintf(stderr, "screenshots: the windows said: %s\n", qPrintable(f.dialogs.messages.join(u" / ")));
    return saved ? 0 : 1;
}
