// SPDX-License-Identifier: GPL-3.0-or-later
// A report a client can read, as a PDF: a title, a few lines of facts (the
// column ends used, the date), the curve, then a table over as many pages
// as it needs, its header row on every page and each page numbered.
#pragma once

#include <QPicture>
#include <QString>
#include <QStringList>

#include <optional>

#include "export_table.h"

namespace korvane {

struct PdfReport {
    QString title;
    QStringList facts;
    // The curve as paint commands, scaled into the width of the page.
    QPicture curve;
    ExportTable table;
    // How a page is numbered, with %1 the page and %2 the pages in all.
    QString pageNumber = QStringLiteral("Page %1 of %2");
};

// The document's bytes. The table's progress is told as its rows are laid
// out; it may throw to stop.
QByteArray PdfReportBytes(const PdfReport& report);

// Writes the document whole or not at all; nothing on success, else the reason.
std::optional<QString> WritePdfReport(const QString& fileName, const PdfReport& report);

}  // namespace korvane
