// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_report.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPageSize>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <vector>
#include <filesystem>

#include "file_bytes.h"

namespace korvane {

namespace {

// The facts as lines that fit `width`, a fact too long for one going on
// in the next at a space: a line cut at the page's edge loses its end.
QStringList LinesWithin(const QStringList& facts, const QFontMetricsF& metrics, double width)
{
    QStringList lines;
    for (const QString& fact : facts) {
        QString line;
        for (const QString& word : fact.split(QLatin1Char(' '))) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        lines << line;
    }
    return lines;
}

// Builds a report as PDF bytes in memory and then puts them in place of the file. PdfReportBytes
// works in two passes: it first measures the main table and every further section, then paints
// them in the same order. The measuring must come first because each footer prints the total
// number of pages. Both passes use the same row counts per page, so a change to where a page
// breaks has to reach the count and the painting alike.
QString CellText(TextView text)
{
    // The size is passed because a view need not end in a null character. The text is copied, so
    // the string does not depend on the table's source.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Where things go on a page, in the writer's device units.
struct PageLayout {
    QRectF page;
    double rowHeight = 0;
    double footerHeight = 0;

    // How many data rows fit under a header row at `top`. With a bottom of 1000, a footer of 40, a
    // top of 200 and rows of 20, the room is 740 and 37 rows fit. The result is at least 1 even
    // without room: the page count divides by it, and the paint loops count down from it.
    std::size_t RowsFrom(double top) const
    {
        const double room = page.bottom() - footerHeight - top - rowHeight;  // less the header row
        return static_cast<std::size_t>(std::max(1.0, std::floor(room / rowHeight)));
    }
};

// A table set on its pages: its columns' bands, its rows a page, where it starts.
struct TablePages {
    PageLayout page;
    PdfColumnPages columns;
    double tableTop = 0;  // on its first page
    std::size_t firstRows = 0, laterRows = 0;

    std::size_t Pages(std::size_t rows) const
    {
        return (1 + (rows > firstRows ? (rows - firstRows + laterRows - 1) / laterRows : 0)) * columns.bands.size();
    }
};

constexpr double kMarginMillimetres = 18;
constexpr double kMillimetresPerInch = 25.4;

QFont TableFont(double points, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The leading columns of words (a survey's name, a date, a zone), read
// from the first row; at least the first column.
std::size_t NamingColumns(const ExportTable& table)
{
    std::size_t naming = 0;
    while (table.rows > 0 && naming < table.header.size()) {
        const TextView cell = table.cell(0, naming);
        if (cell.empty() || ReadsAsNumber(cell))
            break;
        ++naming;
    }
    return std::max<std::size_t>(naming, 1);
}

}  // namespace

// A4 is 210 mm wide, so 174 mm remain between the margins: at 96 dpi about 658 units wide and 329
// high.
QSizeF PdfCurveSize(double dpi)
{
    const double width = (QPageSize(QPageSize::A4).size(QPageSize::Millimeter).width() - 2 * kMarginMillimetres)
                         / kMillimetresPerInch * dpi;
    return {width, width / 2};
}

PdfColumnPages LayOutPdfTable(const ExportTable& table, double pageWidth, QPaintDevice& device)
{
    // Each column as wide as its widest text, the header's included (found
    // by length once, then measured in each type tried), with a gap before
    // the next.
    std::vector<QString> longest, headings;
    for (std::size_t c = 0; c < table.header.size(); ++c) {
        TextView widest;
        for (std::size_t r = 0; r < table.rows; ++r)
            if (const TextView cell = table.cell(r, c); cell.size() > widest.size())
                widest = cell;
        longest.push_back(CellText(widest));
        headings.push_back(CellText(table.header[c]));
    }
    const auto roomAt = [&](double points) {
        const QFontMetricsF body(TableFont(points), &device), bold(TableFont(points, true), &device);
        std::vector<double> room;
        for (std::size_t c = 0; c < longest.size(); ++c)
            room.push_back(std::max(body.horizontalAdvance(longest[c]), bold.horizontalAdvance(headings[c]))
                           + 2 * body.averageCharWidth());
        return room;
    };
    return SpreadPdfColumns(roomAt, pageWidth, NamingColumns(table));
}

QByteArray PdfReportBytes(const PdfReport& report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setTitle(report.title);
    pdf.setCreator(QStringLiteral("Korvane"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
                       QPageLayout::Millimeter);
    // The curve is recorded at the picture's resolution; laid out at the same,
    // its lines and texts keep their proportions. The page stays vector.
    pdf.setResolution(report.curve.logicalDpiX());

    QPainter painter(&pdf);
    const QFont text = TableFont(kPdfTablePoints);
    QFont heading = text;
    heading.setBold(true);
    heading.setPointSizeF(15);
    const QFontMetricsF textMetrics(text, &pdf), headingMetrics(heading, &pdf);

    PageLayout upright;
    upright.page = QRectF(QPointF(0, 0), pdf.pageLayout().paintRectPixels(pdf.resolution()).size());
    upright.footerHeight = textMetrics.height() * 2;
    // The rows' height and how many a page holds, for a table whose first page starts at `top`.
    const auto setRows = [&](TablePages& t, double top) {
        t.page.rowHeight = QFontMetricsF(TableFont(t.columns.points), &pdf).height() * 1.35;
        t.tableTop = top;
        t.firstRows = t.page.RowsFrom(top);
        t.laterRows = t.page.RowsFrom(0);
    };

    const ExportTable& table = report.table;
    TablePages front;
    front.page = upright;
    front.columns = LayOutPdfTable(table, upright.page.width(), pdf);
    double y = headingMetrics.height() * 1.2;
    const QStringList factLines = LinesWithin(report.facts, textMetrics, upright.page.width());
    y += factLines.size() * textMetrics.height() * 1.3 + textMetrics.height();
    QRectF curve;
    const QRectF pictured = report.curve.boundingRect();
    if (!pictured.isEmpty()) {
        const double height = upright.page.width() * pictured.height() / pictured.width();
        curve = QRectF(0, y, upright.page.width(), std::min(height, upright.page.height() / 2));
        y = curve.bottom() + QFontMetricsF(TableFont(front.columns.points), &pdf).height();
    }
    setRows(front, y);
    // A table a few rows too long for the first page takes them from the
    // curve's height rather than start a page of its own for them.
    if (!curve.isEmpty() && table.rows > front.firstRows) {
        const double missing = static_cast<double>(table.rows - front.firstRows) * front.page.rowHeight;
        if (missing <= curve.height() / 4) {
            curve.setHeight(curve.height() - missing);
            setRows(front, y - missing);
        }
    }

    // Each further table: its columns, its picture's place, its pages. One
    // too wide for an upright page even in the smallest type turns the page.
    struct Section {
        bool landscape = false;
        TablePages pages;
        QRectF picture;
    };
    std::vector<Section> sections;
    std::size_t pages = front.Pages(table.rows);
    for (const PdfSection& more : report.more) {
        Section s;
        s.pages.page = upright;
        s.pages.columns = LayOutPdfTable(more.table, upright.page.width(), pdf);
        if (s.pages.columns.bands.size() > 1 || s.pages.columns.bands.front().points < s.pages.columns.points) {
            s.landscape = true;
            s.pages.page.page = QRectF(QPointF(0, 0), upright.page.size().transposed());
            s.pages.columns = LayOutPdfTable(more.table, s.pages.page.page.width(), pdf);
        }
        const double sectionRow = QFontMetricsF(TableFont(s.pages.columns.points), &pdf).height() * 1.35;
        double top = headingMetrics.height() * 1.5;
        const QRectF drawn = more.picture.boundingRect();
        if (!drawn.isEmpty()) {
            const double width = std::min(s.pages.page.page.width(), upright.page.width());
            const double height = width * drawn.height() / drawn.width();
            s.picture = QRectF(0, top, width, std::min(height, s.pages.page.page.height() / 2));
            top = s.picture.bottom() + sectionRow;
        }
        setRows(s.pages, top);
        pages += s.pages.Pages(more.table.rows);
        sections.push_back(s);
    }

    std::size_t page = 1;
    const auto footer = [&](const PageLayout& on) {
        painter.setFont(text);
        painter.drawText(QRectF(0, on.page.bottom() - on.footerHeight, on.page.width(), on.footerHeight),
                         Qt::AlignHCenter | Qt::AlignBottom,
                         report.pageNumber.arg(QString::number(page), QString::number(pages)));
    };
    const auto drawPicture = [&](const QPicture& picture, const QRectF& place) {
        // Scaled alike both ways, so its labels keep their shape.
        const QRectF drawn = picture.boundingRect();
        const double scale = std::min(place.width() / drawn.width(), place.height() / drawn.height());
        painter.save();
        painter.translate(place.left() + (place.width() - drawn.width() * scale) / 2, place.top());
        painter.scale(scale, scale);
        painter.translate(-drawn.topLeft());
        painter.drawPicture(0, 0, picture);
        painter.restore();
    };
    // A table from the page begun, its header row on every page: the rows
    // a page holds in each band of columns in turn, then the next rows.
    const auto drawTable = [&](const ExportTable& shown, const TablePages& t) {
        const double rowHeight = t.page.rowHeight;
        for (std::size_t from = 0, chunk = 0; chunk == 0 || from < shown.rows; ++chunk) {
            const std::size_t to = std::min(shown.rows, from + (chunk == 0 ? t.firstRows : t.laterRows));
            for (std::size_t b = 0; b < t.columns.bands.size(); ++b) {
                const PdfColumnBand& band = t.columns.bands[b];
                if (chunk > 0 || b > 0) {
                    footer(t.page);
                    pdf.newPage();
                    ++page;
                }
                const QFont body = TableFont(band.points), bold = TableFont(band.points, true);
                const double gap = QFontMetricsF(body, &pdf).averageCharWidth();
                const auto row = [&](double top, const auto& cellAt) {
                    for (std::size_t i = 0; i < band.columns.size(); ++i) {
                        // Never clipped: a cell is as wide as the widest text of its column.
                        const QRectF cell(band.lefts[i], top, band.widths[i] - gap, rowHeight);
                        painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip,
                                         cellAt(band.columns[i]));
                    }
                };
                double top = chunk == 0 && b == 0 ? t.tableTop : 0;
                painter.setFont(bold);
                row(top, [&](std::size_t c) { return CellText(shown.header[c]); });
                top += rowHeight;
                const double width = band.widths.empty() ? 0 : band.lefts.back() + band.widths.back();
                painter.drawLine(QPointF(0, top), QPointF(width, top));
                painter.setFont(body);
                for (std::size_t r = from; r < to; ++r) {
                    if (b == 0)
                        shown.RowsWritten(r);
                    row(top, [&](std::size_t c) { return CellText(shown.cell(r, c)); });
                    top += rowHeight;
                }
            }
            from = to;
        }
        footer(t.page);
    };

    try {
        painter.setFont(heading);
        painter.drawText(QPointF(0, headingMetrics.ascent()), report.title);
        painter.setFont(text);
        double factsY = headingMetrics.height() * 1.2 + textMetrics.ascent();
        for (const QString& fact : factLines) {
            painter.drawText(QPointF(0, factsY), fact);
            factsY += textMetrics.height() * 1.3;
        }
        if (!curve.isEmpty())
            drawPicture(report.curve, curve);
        drawTable(table, front);
        table.AllRowsWritten();

        // The further tables, each from a page of its own.
        for (std::size_t i = 0; i < report.more.size(); ++i) {
            const PdfSection& more = report.more[i];
            const Section& s = sections[i];
            pdf.setPageOrientation(s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            pdf.newPage();
            ++page;
            painter.setFont(heading);
            painter.drawText(QPointF(0, headingMetrics.ascent()), more.title);
            if (!s.picture.isEmpty())
                drawPicture(more.picture, s.picture);
            drawTable(more.table, s.pages);
        }
    } catch (...) {
        painter.end();
        throw;
    }
    painter.end();
    return bytes;
}

// Returns nothing on success and the error's text when the file could not be replaced.
std::optional<QString> WritePdfReport(const QString& fileName, const PdfReport& report)
{
    // The whole report is built before the file is touched, so a stop or failure while painting
    // leaves the old file as it was.
    const QByteArray bytes = PdfReportBytes(report);
    try {
        // The path is made from UTF-16, so letters outside the local 8-bit encoding survive in the
        // name.
        ReplaceFileContents(std::filesystem::path(fileName.toStdU16String()),
                            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        return std::nullopt;
    } catch (const FileError& error) {
        return QString::fromLocal8Bit(error.what());
    }
}

}  // namespace korvane
