// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation window's capacity tables: a step, another survey
// compared, and the PDF report, driven through the dialogs as a user would.
#include <QtTest>

#include <QBuffer>
#include <QLabel>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTabWidget>

#include <functional>

#include "curve_view.h"
#include "messages.h"
#include "pdf_report.h"
#include "translated.h"
#include "window_fixture.h"

using korvane::ColumnEndsChoice;
using korvane::SaveChoice;

namespace {

// The sample report's depths -5.000 to -3.000 surveyed again, 8.0 cut in
// each quarter metre, in the sample's columns.
QByteArray LaterSurvey(double from = -5.0)
{
    QByteArray report = "LATER SURVEY\r\n";
    for (int i = 0; i < 9; ++i)
        report += QStringLiteral("  %1 >  %2  %3           0.0\r\n")
                      .arg(from + 0.25 * i, 8, 'f', 3)
                      .arg(from + 0.25 * (i + 1), 8, 'f', 3)
                      .arg(8.0, 12, 'f', 1)
                      .toLatin1();
    return report;
}

QStringList Row(const korvane::Grid& grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        cells << korvane::ToQString(grid.TextMatrix(row, c));
    return cells;
}

}  // namespace

class CapacityTest : public QObject {
    Q_OBJECT

private slots:
    void init() { qunsetenv("USERPROFILE"); }

    void aStepAddsTheStepTable();
    void compareShowsBothSurveysAndBothCurves();
    void theWorkbookHasASheetPerTable();
    void reportWritesAPdf();
    void aSaveStartsWhereItCanBeWritten();
    void aReportsTableShowsEveryDigitOfWideNumbers();

private:
    struct Calculated : CalculatedSample {
        using CalculatedSample::CalculatedSample;
        korvane::Grid& Steps() const { return *Control<korvane::Grid>(QStringLiteral("GridSteps")); }
        korvane::Grid& Comparison() const { return *Control<korvane::Grid>(QStringLiteral("GridComparison")); }
        void TypeStep(const QString& text)
        {
            auto* box = Control<korvane::TextBox>(QStringLiteral("TextStep"));
            box->selectAll();
            box->insert(text);
            QApplication::processEvents();
        }
        void Click(const char* button) const
        {
            QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton);
            QApplication::processEvents();
        }
        // Compares with `report`, answering the column ends dialog so.
        void Compare(const QString& report, ColumnEndsAnswer answer = {})
        {
            f.dialogs.opens.push_back(report);
            f.dialogs.endsAnswers.push_back(answer);
            Click("ComCompare");
        }
    };
};

void CapacityTest::aStepAddsTheStepTable()
{
    Calculated c;
    auto* tabs = c.Control<QTabWidget>(QStringLiteral("TabsCapacity"));
    QCOMPARE(c.Control<korvane::TextBox>(QStringLiteral("TextStep"))->accessibleName(), QStringLiteral("Step"));
    QCOMPARE(c.Steps().accessibleName(), QStringLiteral("Steps"));
    QVERIFY(!tabs->isVisible());

    c.TypeStep(QStringLiteral("0.5"));
    QVERIFY(tabs->isVisible());
    QCOMPARE(tabs->currentWidget(), &c.Steps());
    // -5.0 to 0.0 in half metres: the volumes read off the table, up to the
    // last interval's end.
    QCOMPARE(c.Steps().Rows(), 1 + 11);
    QCOMPARE(Row(c.Steps(), 0), (QStringList{"Depth", "Volume", "Mean Area"}));
    QCOMPARE(Row(c.Steps(), 1), (QStringList{"-5.000", "0.0", "106.6"}));
    QCOMPARE(Row(c.Steps(), 2), (QStringList{"-4.500", "53.3", "59.6"}));
    QCOMPARE(Row(c.Steps(), 10), (QStringList{"-0.500", "319.2", "21.2"}));
    QCOMPARE(Row(c.Steps(), 11), (QStringList{"0.000", "329.8", ""}));
    // The volume table itself is as it was.
    QCOMPARE(c.f.Grid() != nullptr, true);
    QCOMPARE(c.Control<korvane::Grid>(QStringLiteral("MSFlexGrid1"))->Rows(), 1 + 20);

    // A step that is no number: a note, and no step table.
    auto* note = c.Control<QLabel>(QStringLiteral("LabelCapacity"));
    c.TypeStep(QStringLiteral("half"));
    QVERIFY(note->isVisible());
    QVERIFY2(note->text().contains(QStringLiteral("positive number")), qPrintable(note->text()));
    QVERIFY(!tabs->isVisible());
    c.TypeStep(QStringLiteral("1e-9"));
    QVERIFY2(note->text().contains(QStringLiteral("without an exponent")), qPrintable(note->text()));
    c.TypeStep(QStringLiteral("1000"));  // its one multiple is the top, 0.000
    QVERIFY(!note->isVisible());
    QCOMPARE(c.Steps().Rows(), 1 + 1);
    QCOMPARE(Row(c.Steps(), 1), (QStringList{"0.000", "329.8", ""}));
    c.TypeStep(QStringLiteral("0.0000001"));
    QCOMPARE(note->text(), korvane::Translated(korvane::kTooManyDepthsMessage));
    c.TypeStep(QStringLiteral("0.0000000000000001"));  // 10^16 steps to -5.0
    QCOMPARE(note->text(), korvane::Translated(korvane::kStepTooFineMessage));

    // Fill Grid with other ends, then back to the window: the steps follow
    // the new records (cut at 22 and 30, the cut column is nearly empty).
    c.TypeStep(QStringLiteral("1"));
    QVERIFY2(!note->isVisible(), qPrintable(note->text()));
    QCOMPARE(Row(c.Steps(), 2), (QStringList{"-4.000", "83.1", "25.6"}));
    WindowFixture::Activate(c.f.window);
    c.f.Type(2, QStringLiteral("30"));
    c.f.Click("ComFillGrid");
    WindowFixture::Activate(c.calculation);
    QCOMPARE(Row(c.Steps(), 2), (QStringList{"-4.000", "0.0", "0.0"}));
    QVERIFY(c.f.dialogs.messages.isEmpty());
}

void CapacityTest::compareShowsBothSurveysAndBothCurves()
{
    Calculated c;
    const QString later = c.f.WriteFile(QStringLiteral("later.txt"), LaterSurvey());
    QCOMPARE(c.Control<QPushButton>(QStringLiteral("ComCompare"))->accessibleName(), QStringLiteral("Compare"));

    // Cancelled in the open dialog, or in the column ends dialog: nothing.
    c.Click("ComCompare");
    c.Compare(later, {ColumnEndsAnswer::Press::Cancel, std::nullopt});
    QVERIFY(!c.Control<QTabWidget>(QStringLiteral("TabsCapacity"))->isVisible());

    c.Compare(later, {ColumnEndsAnswer::Press::SuggestThenOk, std::nullopt});
    // The ends dialog started from the records' ends and offered a suggestion.
    QCOMPARE(c.f.dialogs.endsRequests.size(), std::size_t(2));
    QCOMPARE(c.f.dialogs.endsRequests[1].ends, (ColumnEndsChoice{22, 36}));
    QVERIFY(c.f.dialogs.endsRequests[1].suggestion.has_value());
    QVERIFY(c.f.dialogs.messages.isEmpty());

    korvane::Grid& comparison = c.Comparison();
    QCOMPARE(comparison.accessibleName(), QStringLiteral("Comparison"));
    QCOMPARE(c.Control<QTabWidget>(QStringLiteral("TabsCapacity"))->currentWidget(), &comparison);
    QCOMPARE(Row(comparison, 0), (QStringList{"Depth", "Volume A", "Volume B", "Difference", "Change %"}));
    // The depths both surveys hold: -5.000 to -2.750, the later survey's last interval's end.
    QCOMPARE(comparison.Rows(), 1 + 10);
    QCOMPARE(Row(comparison, 1), (QStringList{"-5.000", "0.0", "0.0", "0.0", ""}));
    QCOMPARE(Row(comparison, 3), (QStringList{"-4.500", "53.3", "16.0", "-37.3", "-70.0"}));
    QCOMPARE(Row(comparison, 9), (QStringList{"-3.000", "108.7", "64.0", "-44.7", "-41.1"}));
    QCOMPARE(Row(comparison, 10), (QStringList{"-2.750", "144.5", "72.0", "-72.5", "-50.2"}));

    // Both curves, named for their files.
    auto* curve = c.Control<korvane::CurveView>(QStringLiteral("Curve"));
    QCOMPARE(curve->SecondPoints().size(), 10);
    QVERIFY(curve->LegendShown());
    QCOMPARE(curve->CurveNames(), (QStringList{"sample-report.txt", "later.txt"}));
    // The pointer read-off gives both volumes and the difference.
    emit curve->PointerAt(-4.5);
    QCOMPARE(c.Control<QLabel>(QStringLiteral("LabelPointer"))->text(),
             QStringLiteral("Depth -4.500: sample-report.txt 53.3, later.txt 16.0, difference -37.3"));
    emit curve->PointerAt(-1.0);
    QCOMPARE(c.Control<QLabel>(QStringLiteral("LabelPointer"))->text(),
             QStringLiteral("Depth -1.000: sample-report.txt 314.6, later.txt none here"));

    // With a step the comparison is at the steps.
    c.TypeStep(QStringLiteral("1"));
    QCOMPARE(comparison.Rows(), 1 + 3);
    QCOMPARE(Row(comparison, 2), (QStringList{"-4.000", "83.1", "32.0", "-51.1", "-61.5"}));

    // A survey that shares no depth: a message, and the comparison stays.
    const QString far = c.f.WriteFile(QStringLiteral("far.txt"), LaterSurvey(20.0));
    c.Compare(far);
    QCOMPARE(c.f.dialogs.messages, QStringList{korvane::Translated(korvane::kNoOverlapMessage)});
    QVERIFY2(c.f.dialogs.details.value(0).contains(QStringLiteral("far.txt: depths 20.000 to 22.250")),
             qPrintable(c.f.dialogs.details.value(0)));
    QCOMPARE(curve->CurveNames(), (QStringList{"sample-report.txt", "later.txt"}));
    QCOMPARE(Row(comparison, 2), (QStringList{"-4.000", "83.1", "32.0", "-51.1", "-61.5"}));

    // Coming back to the window keeps the comparison.
    WindowFixture::Activate(c.f.window);
    WindowFixture::Activate(c.calculation);
    QCOMPARE(comparison.Rows(), 1 + 3);

    // A file that cannot be read is named with the reason.
    c.Compare(c.f.programDir.filePath(QStringLiteral("missing.txt")));
    QCOMPARE(c.f.dialogs.messages.size(), 2);
    QCOMPARE(c.f.dialogs.messages[1], korvane::Translated(korvane::kOpenErrorMessage));

    c.Click("ComClearComparison");
    QVERIFY(curve->SecondPoints().isEmpty());
    QVERIFY(!curve->LegendShown());
    QCOMPARE(c.Control<QTabWidget>(QStringLiteral("TabsCapacity"))->currentWidget(), &c.Steps());
}

void CapacityTest::theWorkbookHasASheetPerTable()
{
#ifdef _WIN32
    QSKIP("the package is read back by Python, which runs outside Wine");
#endif
    Calculated c;
    c.TypeStep(QStringLiteral("0.5"));
    c.Compare(c.f.WriteFile(QStringLiteral("later.txt"), LaterSurvey()));
    const QString book = c.f.programDir.filePath(QStringLiteral("book.xlsx"));
    const QString csv = c.f.programDir.filePath(QStringLiteral("shown.csv"));
    c.f.dialogs.saves = {SaveChoice{book, 2}, SaveChoice{csv, 0}};
    c.Click("ComExport");
    c.Click("ComExport");
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
    QProcess read;
    read.start(QStringLiteral("python3"), {QStringLiteral(KORVANE_READ_XLSX), book});
    QVERIFY(read.waitForFinished());
    const QString sheets = QString::fromUtf8(read.readAllStandardOutput());
    QVERIFY2(sheets.contains(QStringLiteral("sheet: Volumes\n")) && sheets.contains(QStringLiteral("sheet: Steps\n")) &&
                 sheets.contains(QStringLiteral("sheet: Comparison\n")),
             qPrintable(sheets));
    // CSV: the table in front, the comparison.
    QVERIFY(c.f.ReadFile(QStringLiteral("shown.csv")).startsWith("Depth,Volume A,Volume B,Difference,Change %\n"));
}

void CapacityTest::reportWritesAPdf()
{
    Calculated c;
    QCOMPARE(c.Control<QPushButton>(QStringLiteral("ComReport"))->accessibleName(), QStringLiteral("Report"));
    c.Compare(c.f.WriteFile(QStringLiteral("later.txt"), LaterSurvey()));
    c.TypeStep(QStringLiteral("0.01"));  // 201 rows: several pages
    const QString pdf = c.f.programDir.filePath(QStringLiteral("client"));  // the filter adds .pdf
    c.f.dialogs.saves = {SaveChoice{pdf, 0}};
    c.Click("ComReport");
    QCOMPARE(c.f.dialogs.saveFilters.back(), QStringList{"PDF (*.pdf)"});
    QCOMPARE(c.f.dialogs.saveRequests.back().second, QStringLiteral("Report"));
    QVERIFY(c.f.dialogs.saveRequests.back().first.endsWith(QStringLiteral("sample-report.pdf")));
    // An export offers a file named after the table in front.
    c.Click("ComExport");
    QVERIFY2(c.f.dialogs.saveRequests.back().first.endsWith(QStringLiteral("comparison.csv")),
             qPrintable(c.f.dialogs.saveRequests.back().first));
    QCOMPARE(c.f.dialogs.saveRequests.back().second, QStringLiteral("Export"));
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
    const QByteArray bytes = c.f.ReadFile(QStringLiteral("client.pdf"));
    QVERIFY(bytes.startsWith("%PDF-"));
    // The document's title, as PDF keeps a text: UTF-16 big-endian after a byte-order mark.
    QByteArray title("\xFE\xFF");
    for (const QChar letter : QStringLiteral("sample-report.txt compared with later.txt"))
        title += QByteArray(1, char(letter.unicode() >> 8)) + QByteArray(1, char(letter.unicode() & 0xFF));
    QVERIFY(bytes.contains(title));
    // One page object for each page the table takes.
    const qsizetype pages = bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page ") +
                            bytes.count("/Type /Page>");
    QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));

    // A report that cannot be written leaves no file and says why.
    const QString nowhere = c.f.programDir.filePath(QStringLiteral("missing-folder/client.pdf"));
    c.f.dialogs.saves = {SaveChoice{nowhere, 0}};
    c.Click("ComReport");
    QCOMPARE(c.f.dialogs.messages.size(), 1);
    QVERIFY(c.f.dialogs.messages[0].startsWith(QStringLiteral("The file ")));
    QVERIFY(!QFile::exists(nowhere));
}

// Volumes of 10^15 with signs: each column at least as wide as its widest
// text in the type the table is set in, the whole within the page, and a
// narrow table spread over the page's width.
void CapacityTest::aSaveStartsWhereItCanBeWritten()
{
    Calculated c(QStringLiteral("surveys/sample.txt"));
    const QString folder = QFileInfo(c.f.programDir.filePath(QStringLiteral("surveys/sample.txt"))).absolutePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Each dialog is cancelled; only where it starts counts. The main
    // window's Export… of the records starts where the calculation window's do.
    const std::function<void()> saves[] = {[&] { c.Click("ComExport"); }, [&] { c.Click("ComReport"); },
                                           [&] { c.f.Click("ComExport"); }};
    for (const auto& save : saves) {
        save();
        QCOMPARE(QFileInfo(c.f.dialogs.saveRequests.back().first).absolutePath(), folder);
    }
    // The report's folder can no longer be written (here it is gone): the user's documents.
    QVERIFY(QDir(folder).removeRecursively());
    for (const auto& save : saves) {
        save();
        QCOMPARE(QFileInfo(c.f.dialogs.saveRequests.back().first).absolutePath(), documents);
    }
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
}

void CapacityTest::aReportsTableShowsEveryDigitOfWideNumbers()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(96);
    const double page = 657;  // A4's width inside the margins at 96 dpi
    const std::vector<std::vector<korvane::Text>> wide = {
        {u"-5.000", u"1000000000000000.0", u"900000000000000.0", u"-100000000000000.0", u"-10.0"},
        {u"-4.500", u"1000000000000001.0", u"0.0", u"-1000000000000001.0", u"-100.0"}};
    const std::vector<std::vector<korvane::Text>> narrow = {{u"-5.000", u"0.0"}, {u"-4.750", u"16.0"}};
    const auto table = [](const std::vector<korvane::Text>& header, const std::vector<std::vector<korvane::Text>>& rows) {
        return korvane::ExportTable{header, rows.size(),
                                    [&rows](std::size_t r, std::size_t c) { return korvane::TextView(rows[r][c]); }};
    };
    for (const auto& [rows, header] :
         {std::pair{&wide, std::vector<korvane::Text>{u"Depth", u"Volume A", u"Volume B", u"Difference", u"Change %"}},
          std::pair{&narrow, std::vector<korvane::Text>{u"Depth", u"Volume"}}}) {
        const korvane::PdfColumnPages layout = korvane::LayOutPdfTable(table(header, *rows), page, pdf);
        QVERIFY(layout.points >= 6);
        QCOMPARE(layout.bands.size(), std::size_t{1});
        const korvane::PdfColumnBand& band = layout.bands.front();
        QFont body(QStringLiteral("DejaVu Sans"));
        body.setPointSizeF(band.points);
        const QFontMetricsF metrics(body, &pdf);
        for (std::size_t c = 0; c < header.size(); ++c)
            for (const auto& row : *rows)
                QVERIFY2(band.widths[c] >= metrics.horizontalAdvance(korvane::ToQString(row[c])), qPrintable(korvane::ToQString(row[c])));
        QVERIFY(band.lefts.back() + band.widths.back() <= page + 0.5);
        QVERIFY(band.lefts.back() + band.widths.back() >= page - 0.5);  // spans the page
    }
}

QTEST_MAIN(CapacityTest)
#include "capacity_test.moc"
