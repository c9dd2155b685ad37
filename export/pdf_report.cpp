// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_report.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <filesystem>

#include "file_bytes.h"

namespace korvane {

namespace {

QString CellText(TextView text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Where things go on a page, in the writer's device units.
struct PageLayout {
    QRectF page;
    double rowHeight = 0;
    double footerHeight = 0;
    double tableTopFirst = 0;  // below the title, the facts and the curve
    QRectF curve;

    std::size_t RowsFrom(double top) const
    {
        const double room = page.bottom() - footerHeight - top - rowHeight;  // less the header row
        return static_cast<std::size_t>(std::max(1.0, std::floor(room / rowHeight)));
    }
};

}  // namespace

QByteArray PdfReportBytes(const PdfReport& report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setTitle(report.title);
    pdf.setCreator(QStringLiteral("Korvane"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    // The curve is recorded at the picture's resolution; laid out at the same,
    // its lines and texts keep their proportions. The page stays vector.
    pdf.setResolution(report.curve.logicalDpiX());

    QPainter painter(&pdf);
    const QFont body(QStringLiteral("DejaVu Sans"), 9);
    QFont bold = body;
    bold.setBold(true);
    QFont heading = bold;
    heading.setPointSizeF(15);
    const QFontMetricsF bodyMetrics(body, &pdf), headingMetrics(heading, &pdf);

    PageLayout layout;
    layout.page = QRectF(QPointF(0, 0), pdf.pageLayout().paintRectPixels(pdf.resolution()).size());
    layout.rowHeight = bodyMetrics.height() * 1.35;
    layout.footerHeight = bodyMetrics.height() * 2;
    double y = headingMetrics.height() * 1.2;
    y += report.facts.size() * bodyMetrics.height() * 1.3 + bodyMetrics.height();
    const QRectF pictured = report.curve.boundingRect();
    if (!pictured.isEmpty()) {
        const double height = layout.page.width() * pictured.height() / pictured.width();
        layout.curve = QRectF(0, y, layout.page.width(), std::min(height, layout.page.height() / 2));
        y = layout.curve.bottom() + bodyMetrics.height();
    }
    layout.tableTopFirst = y;

    const ExportTable& table = report.table;
    const std::size_t firstRows = layout.RowsFrom(layout.tableTopFirst);
    const std::size_t laterRows = layout.RowsFrom(0);
    const std::size_t pages =
        1 + (table.rows > firstRows ? (table.rows - firstRows + laterRows - 1) / laterRows : 0);
    const std::size_t cols = std::max<std::size_t>(table.header.size(), 1);
    const double colWidth = std::min(layout.page.width() / static_cast<double>(cols), layout.page.width() / 3);
    const auto drawRow = [&](double top, const auto& cellAt) {
        for (std::size_t c = 0; c < table.header.size(); ++c) {
            const QRectF cell(static_cast<double>(c) * colWidth, top, colWidth - bodyMetrics.averageCharWidth(),
                              layout.rowHeight);
            painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, cellAt(c));
        }
    };
    const auto header = [&](double top) {
        painter.setFont(bold);
        drawRow(top, [&](std::size_t c) { return CellText(table.header[c]); });
        painter.drawLine(QPointF(0, top + layout.rowHeight), QPointF(colWidth * static_cast<double>(cols), top + layout.rowHeight));
        painter.setFont(body);
        return top + layout.rowHeight;
    };
    const auto footer = [&](std::size_t page) {
        painter.setFont(body);
        painter.drawText(QRectF(0, layout.page.bottom() - layout.footerHeight, layout.page.width(), layout.footerHeight),
                         Qt::AlignHCenter | Qt::AlignBottom,
                         report.pageNumber.arg(QString::number(page), QString::number(pages)));
    };

    try {
        painter.setFont(heading);
        painter.drawText(QPointF(0, headingMetrics.ascent()), report.title);
        painter.setFont(body);
        double factsY = headingMetrics.height() * 1.2 + bodyMetrics.ascent();
        for (const QString& fact : report.facts) {
            painter.drawText(QPointF(0, factsY), fact);
            factsY += bodyMetrics.height() * 1.3;
        }
        if (!layout.curve.isEmpty()) {
            painter.save();
            painter.translate(layout.curve.topLeft());
            painter.scale(layout.curve.width() / pictured.width(), layout.curve.height() / pictured.height());
            painter.translate(-pictured.topLeft());
            painter.drawPicture(0, 0, report.curve);
            painter.restore();
        }

        std::size_t page = 1;
        double top = header(layout.tableTopFirst);
        std::size_t left = firstRows;
        for (std::size_t r = 0; r < table.rows; ++r) {
            table.RowsWritten(r);
            if (left == 0) {
                footer(page);
                pdf.newPage();
                ++page;
                top = header(0);
                left = laterRows;
            }
            drawRow(top, [&](std::size_t c) { return CellText(table.cell(r, c)); });
            top += layout.rowHeight;
            --left;
        }
        footer(page);
        table.AllRowsWritten();
    } catch (...) {
        painter.end();
        throw;
    }
    painter.end();
    return bytes;
}

std::optional<QString> WritePdfReport(const QString& fileName, const PdfReport& report)
{
    const QByteArray bytes = PdfReportBytes(report);
    try {
        ReplaceFileContents(std::filesystem::path(fileName.toStdU16String()),
                            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        return std::nullopt;
    } catch (const FileError& error) {
        return QString::fromLocal8Bit(error.what());
    }
}

}  // namespace korvane
