// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation window's PDF report: what the client is told, the curve
// as it is drawn, and the table shown.
#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "form_calculate.h"
#include "pdf_report.h"
#include "survey_facts_dialog.h"
#include "table_export.h"
#include "text_conversion.h"


namespace korvane {

// Writes a PDF of the curve and the table on show, with the facts a client needs to read them. The
// handler first has TablesFollowInputs bring the tables in line with the inputs and stops if it
// answers false. It then proposes a file name and hands RunExport a callback that gathers title,
// facts, curve picture and table from the window. That callback returns a job which holds its own
// copy of it all and needs just a progress object to write the file.
void Form_Calculate::ComReport_Click()
{
    if (!TablesFollowInputs())
        return;
    const QFileInfo report(reportFile_ ? reportFile_() : QString());
    const QString folder = SaveFolder();
    // completeBaseName cuts at the last dot, so lake.2019.txt proposes lake.2019.pdf; with no
    // report file the name is capacity.pdf.
    const QString base = report.completeBaseName().isEmpty() ? QStringLiteral("capacity") : report.completeBaseName();
    RunExport(*this, longWorkTiming_, dialogs_, {ExportFormat::Pdf}, QDir(folder).filePath(base + QStringLiteral(".pdf")),
              [&](const QString& fileName, ExportFormat) -> ExportJob {
                  const auto ends = [](const ColumnEndsChoice& e) {
                      return tr("%1 and %2").arg(QString::number(e.end1), QString::number(e.end2));
                  };
                  const ColumnEndsChoice recordEnds = recordEnds_ ? recordEnds_() : ColumnEndsChoice{};
                  PdfReport pdf;
                  QStringList& facts = pdf.facts;
                  if (compared_) {
                      const QString other = QFileInfo(compared_->file).fileName();
                      pdf.title = tr("%1 compared with %2").arg(ReportName(), other);
                      facts << tr("Column ends: %1 for %2, %3 for %4")
                                   .arg(ends(recordEnds), ReportName(), ends(compared_->ends), other);
                      facts << tr("Volume A: %1; Volume B: %2; Difference: B \u2212 A; Change: 100 \u00D7 (B \u2212 A) / A")
                                   .arg(ReportName(), other);
                  } else {
                      pdf.title = tr("Capacity of %1").arg(ReportName());
                      facts << tr("Column ends: %1").arg(ends(recordEnds));
                  }
                  // What the numbers are, where the user said so; the headings carry the units.
                  if (AnyFact(reportFacts_) || reportFacts_.convention == NumberConvention::Comma)
                      facts << tr("Survey facts of %1: %2").arg(ReportName(), SurveyFactsText(reportFacts_));
                  // The compared survey has facts of its own, so they get a separate line under
                  // its file name. A comma convention alone is enough to print the line, even when
                  // AnyFact finds nothing.
                  if (compared_ && (AnyFact(compared_->facts) || compared_->facts.convention == NumberConvention::Comma))
                      facts << tr("Survey facts of %1: %2")
                                   .arg(QFileInfo(compared_->file).fileName(), SurveyFactsText(compared_->facts));
                  // The step is typed in the levels' unit, where the tables name one.
                  if (steps_ || (comparison_ && !TextStep->text().trimmed().isEmpty())) {
                      const std::optional<UnitHeadings> units = Headings();
                      facts << tr("Step: %1%2").arg(TextStep->text().trimmed(),
                                                    units ? ToQString(units->lengthUnit) : QString());
                  }
                  facts << tr("Date: %1").arg(QDate::currentDate().toString(Qt::ISODate));
                  pdf.curve = Curve->Picture(PdfCurveSize(Curve->logicalDpiX()));
                  pdf.table = TableOfGrid(TableShown());
                  pdf.pageNumber = tr("Page %1 of %2");
                  // The name and the report are captured by value because this callback's locals
                  // are gone once the job is returned. The lambda is mutable since it sets the
                  // progress in its own copy of the table before writing.
                  return [fileName, pdf](const ExportProgress& progress) mutable {
                      pdf.table.progress = progress;
                      return WritePdfReport(fileName, pdf);
                  };
              },
              {tr("Report"), tr("Writing the report %1")}, FilesRead());
}

}  // namespace korvane
