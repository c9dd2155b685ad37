// SPDX-License-Identifier: GPL-3.0-or-later
// A report a client can read, as a PDF: a title, a few lines of facts (the
// column ends used, the date), the curve, then a table over as many pages
// as it needs, its header row on every page and each page numbered.
#pragma once

#include <QPaintDevice>
#include <QPicture>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "export_table.h"

namespace korvane {

// A further table on pages of its own after the first, under its title,
// with a picture above it where it has one.
struct PdfSection {
    QString title;
    QPicture picture;
    ExportTable table;
};

struct PdfReport {
    QString title;
    QStringList facts;
    // The curve as paint commands, scaled into the width of the page.
    QPicture curve;
    ExportTable table;
    std::vector<PdfSection> more;
    // How a page is numbered, with %1 the page and %2 the pages in all.
    QString pageNumber = QStringLiteral("Page %1 of %2");
};

// The size the curve takes on the page at `dpi` dots per inch: drawn at
// that size, its labels are as large on paper as they are on the screen.
QSizeF PdfCurveSize(double dpi);

// How a table is set on a page `pageWidth` wide (in `device` units): the
// type size, and each column's left edge and width, at least as wide as
// the column's widest text.
struct PdfTableLayout {
    double points = 0;
    std::vector<double> lefts, widths;
};
PdfTableLayout LayOutPdfTable(const ExportTable& table, double pageWidth, QPaintDevice& device);

// The document's bytes. The table's progress is told as its rows are laid
// out; it may throw to stop.
QByteArray PdfReportBytes(const PdfReport& report);

// Writes the document whole or not at all; nothing on success, else the reason.
std::optional<QString> WritePdfReport(const QString& fileName, const PdfReport& report);

}  // namespace korvane
