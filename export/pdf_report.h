// SPDX-License-Identifier: GPL-3.0-or-later
// A report a client can read, as a PDF: a title, a few lines of facts (the
// column ends used, the date), the curve, then a table over as many pages
// as it needs, its header row on every page and each page numbered. A
// table too wide for a page goes on over further pages: the pages of the
// same rows follow each other, so they can be laid side by side.
#pragma once

#include <QPaintDevice>
#include <QPicture>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "export_table.h"
#include "pdf_columns.h"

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

// How a table's columns are set on pages `pageWidth` wide (in `device`
// units), each column at least as wide as its widest text: in one band
// where the page holds them, else in bands over further pages, each
// starting with the columns of words that name a row (a survey and its
// date, a zone, a band), or the first column where the rows have none.
PdfColumnPages LayOutPdfTable(const ExportTable& table, double pageWidth, QPaintDevice& device);

// The document's bytes. The table's progress is told as its rows are laid
// out; it may throw to stop.
QByteArray PdfReportBytes(const PdfReport& report);

// Writes the document whole or not at all; nothing on success, else the reason.
std::optional<QString> WritePdfReport(const QString& fileName, const PdfReport& report);

}  // namespace korvane
