// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_report.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPageSize>
#include <QPdfWriter>

#include <algorithm>
#include <numeric>
#include <vector>
#include <filesystem>

#include "file_bytes.h"

namespace korvane {

namespace {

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
    // The area inside the margins, with its corner at 0,0 where the painter has its origin.
    QRectF page;
    double rowHeight = 0;
    double footerHeight = 0;
    double tableTopFirst = 0;  // below the title, the facts and the curve
    // Stays empty when the report has no curve, which the painting tests.
    QRectF curve;

    // How many data rows fit under a header row at `top`. With a bottom of 1000, a footer of 40, a
    // top of 200 and rows of 20, the room is 740 and 37 rows fit. The result is at least 1 even
    // without room: the page count divides by it, and the paint loops count down from it.
    std::size_t RowsFrom(double top) const
    {
        const double room = page.bottom() - footerHeight - top - rowHeight;  // less the header row
        return static_cast<std::size_t>(std::max(1.0, std::floor(room / rowHeight)));
    }
};

constexpr double kMarginMillimetres = 18;
constexpr double kMillimetresPerInch = 25.4;
// The smallest type a table is set in before it no longer fits the page.
constexpr double kSmallestTablePoints = 5;
constexpr double kTablePoints = 9;  // the text's own size

// Each column as wide as its widest text, the header's included (found by
// length, then measured), with a gap before the next.
std::vector<double> ColumnWidths(const ExportTable& table, const QFontMetricsF& body, const QFontMetricsF& bold)
{
    std::vector<double> widths;
    for (std::size_t c = 0; c < table.header.size(); ++c) {
        TextView longest;
        // The first of equally long cells is kept. A table without rows leaves the text empty, so
        // the header alone sets the width.
        for (std::size_t r = 0; r < table.rows; ++r)
            if (const TextView cell = table.cell(r, c); cell.size() > longest.size())
                longest = cell;
        // Of the two average characters added, the drawing keeps one free at the right of the
        // right-aligned text; the other is slack at its left.
        widths.push_back(std::max(body.horizontalAdvance(CellText(longest)),
                                  bold.horizontalAdvance(CellText(table.header[c])))
                         + 2 * body.averageCharWidth());
    }
    return widths;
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

// Widths and left edges come back in the device's units. They can still exceed `pageWidth` when
// the smallest type does not fit, which PdfReportBytes checks for its sections to decide whether
// to turn the page.
PdfTableLayout LayOutPdfTable(const ExportTable& table, double pageWidth, QPaintDevice& device)
{
    // In the text's size where the widest cells fit the page, in a smaller
    // one where they do not; never a number cut. What is left of the page's
    // width is shared out, so the table spans it.
    QFont body(QStringLiteral("DejaVu Sans"), kTablePoints);
    std::vector<double> widths;
    for (;;) {
        QFont boldBody = body;
        boldBody.setBold(true);
        widths = ColumnWidths(table, QFontMetricsF(body, &device), QFontMetricsF(boldBody, &device));
        const double total = std::accumulate(widths.begin(), widths.end(), 0.0);
        if (total <= pageWidth || body.pointSizeF() <= kSmallestTablePoints)
            break;
        // A total of 1200 on a page of 1000 takes 9 points to 7.35. The extra 2 percent allows for
        // text widths that do not shrink exactly with the size. Each round makes the type smaller
        // until it fits or reaches the smallest size exactly, so the loop ends.
        body.setPointSizeF(std::max(kSmallestTablePoints, body.pointSizeF() * pageWidth / total * 0.98));
    }
    PdfTableLayout layout{body.pointSizeF(), {}, widths};
    // Spare room of 300 over three columns adds 100 to each. It is negative for a table that is
    // too wide, whose columns then keep their measured widths.
    const double spare = pageWidth - std::accumulate(widths.begin(), widths.end(), 0.0);
    if (spare > 0 && !widths.empty())
        for (double& width : layout.widths)
            width += spare / static_cast<double>(widths.size());
    double left = 0;
    for (const double width : layout.widths) {
        layout.lefts.push_back(left);
        left += width;
    }
    return layout;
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

    // The page size, margins and resolution are set before this, because starting to paint opens
    // the first page with them.
    QPainter painter(&pdf);
    const QFont text(QStringLiteral("DejaVu Sans"), kTablePoints);
    QFont heading = text;
    heading.setBold(true);
    heading.setPointSizeF(15);
    // Measured against the PDF device, so heights are in the same units as the page and not the
    // screen's.
    const QFontMetricsF textMetrics(text, &pdf), headingMetrics(heading, &pdf);

    PageLayout layout;
    layout.page = QRectF(QPointF(0, 0), pdf.pageLayout().paintRectPixels(pdf.resolution()).size());

    const ExportTable& table = report.table;
    const PdfTableLayout columns = LayOutPdfTable(table, layout.page.width(), pdf);
    QFont body = text;
    body.setPointSizeF(columns.points);
    QFont bold = body;
    bold.setBold(true);
    const QFontMetricsF bodyMetrics(body, &pdf);
    const std::vector<double>& lefts = columns.lefts;
    const std::vector<double>& widths = columns.widths;
    layout.rowHeight = bodyMetrics.height() * 1.35;
    layout.footerHeight = textMetrics.height() * 2;
    // The title and facts are painted further down with the same factors of 1.2 and 1.3; change
    // them together or the text runs into the curve.
    double y = headingMetrics.height() * 1.2;
    y += report.facts.size() * textMetrics.height() * 1.3 + textMetrics.height();
    const QRectF pictured = report.curve.boundingRect();
    if (!pictured.isEmpty()) {
        // The height follows the picture's proportions, up to half the page. The test for an empty
        // picture also keeps the division from a zero width.
        const double height = layout.page.width() * pictured.height() / pictured.width();
        layout.curve = QRectF(0, y, layout.page.width(), std::min(height, layout.page.height() / 2));
        y = layout.curve.bottom() + bodyMetrics.height();
    }
    layout.tableTopFirst = y;

    // A table a few rows too long for the first page takes them from the
    // curve's height rather than start a page of its own for them.
    const std::size_t fitting = layout.RowsFrom(layout.tableTopFirst);
    if (!layout.curve.isEmpty() && table.rows > fitting) {
        const double missing = static_cast<double>(table.rows - fitting) * layout.rowHeight;
        // With a curve 320 high, rows of 20 and four rows too many, 80 units are missing, just a
        // quarter, so the curve shrinks to 240 and the table moves up by 80. Five rows too many
        // would need 100, and the curve keeps its height.
        if (missing <= layout.curve.height() / 4) {
            layout.curve.setHeight(layout.curve.height() - missing);
            layout.tableTopFirst -= missing;
        }
    }
    // Counted anew, as the table's top may just have moved.
    const std::size_t firstRows = layout.RowsFrom(layout.tableTopFirst);
    const std::size_t laterRows = layout.RowsFrom(0);
    const auto pagesOf = [](std::size_t rows, std::size_t first, std::size_t later) {
        // Rounds up: 100 rows with 30 on the first page and 40 on later ones make 1 + (70 + 39) /
        // 40 = 3 pages. A table without rows still takes one page, for its header.
        return 1 + (rows > first ? (rows - first + later - 1) / later : 0);
    };
    // Each further table: its columns, its picture's place, its pages.
    struct SectionLayout {
        // A table too wide for the page even in the smallest type turns the page.
        bool landscape = false;
        PageLayout page;
        PdfTableLayout columns;
        double rowHeight = 0;
        QRectF picture;
        double tableTop = 0;
        std::size_t firstRows = 0, laterRows = 0, pages = 0;
    };
    std::vector<SectionLayout> sections;
    std::size_t pages = pagesOf(table.rows, firstRows, laterRows);
    for (const PdfSection& section : report.more) {
        SectionLayout s;
        // Copied for the footer's height and the upright page. The row height, and the page when
        // turned, are replaced below.
        s.page = layout;
        s.columns = LayOutPdfTable(section.table, layout.page.width(), pdf);
        const auto spanned = [](const PdfTableLayout& c) { return c.widths.empty() ? 0.0 : c.lefts.back() + c.widths.back(); };
        // Columns widened to span the page add up to its width only within rounding, hence the
        // small tolerance.
        if (spanned(s.columns) > layout.page.width() * 1.001) {
            s.landscape = true;
            // The margins are equal on all four sides, so turning the page just swaps width and
            // height.
            s.page.page = QRectF(QPointF(0, 0), layout.page.size().transposed());
            // Laid out again from the full text size, since the wider page may allow larger type.
            s.columns = LayOutPdfTable(section.table, s.page.page.width(), pdf);
        }
        QFont sectionBody = text;
        sectionBody.setPointSizeF(s.columns.points);
        s.rowHeight = QFontMetricsF(sectionBody, &pdf).height() * 1.35;
        s.tableTop = headingMetrics.height() * 1.5;
        const QRectF drawn = section.picture.boundingRect();
        if (!drawn.isEmpty()) {
            // On a turned page the picture is held to the upright page's width, as it would
            // otherwise grow and leave less height for rows.
            const double width = std::min(s.page.page.width(), layout.page.width());
            const double height = width * drawn.height() / drawn.width();
            s.picture = QRectF(0, s.tableTop, width, std::min(height, s.page.page.height() / 2));
            s.tableTop = s.picture.bottom() + s.rowHeight;
        }
        // RowsFrom reads the row height from `page`, so this must be set before the two counts
        // below.
        s.page.rowHeight = s.rowHeight;
        s.firstRows = s.page.RowsFrom(s.tableTop);
        s.laterRows = s.page.RowsFrom(0);
        s.pages = pagesOf(section.table.rows, s.firstRows, s.laterRows);
        pages += s.pages;
        sections.push_back(s);
    }
    const double tableWidth = widths.empty() ? 0 : lefts.back() + widths.back();
    const auto drawRow = [&](double top, const auto& cellAt) {
        for (std::size_t c = 0; c < table.header.size(); ++c) {
            // Never clipped: a cell is as wide as the widest text of its column.
            const QRectF cell(lefts[c], top, widths[c] - bodyMetrics.averageCharWidth(), layout.rowHeight);
            painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, cellAt(c));
        }
    };
    // Leaves the body font set for the rows that follow and returns the top of the first one. This
    // also restores the font after a footer has changed it.
    const auto header = [&](double top) {
        painter.setFont(bold);
        drawRow(top, [&](std::size_t c) { return CellText(table.header[c]); });
        painter.drawLine(QPointF(0, top + layout.rowHeight), QPointF(tableWidth, top + layout.rowHeight));
        painter.setFont(body);
        return top + layout.rowHeight;
    };
    // Takes the page layout as an argument because a turned page has its bottom edge and centre
    // elsewhere.
    const auto footerOn = [&](std::size_t page, const PageLayout& on) {
        painter.setFont(text);
        painter.drawText(QRectF(0, on.page.bottom() - on.footerHeight, on.page.width(), on.footerHeight),
                         Qt::AlignHCenter | Qt::AlignBottom,
                         report.pageNumber.arg(QString::number(page), QString::number(pages)));
    };
    const auto footer = [&](std::size_t page) { footerOn(page, layout); };

    try {
        painter.setFont(heading);
        // A point given to drawText is the baseline, so the ascent brings the top of the letters
        // to the page's edge.
        painter.drawText(QPointF(0, headingMetrics.ascent()), report.title);
        painter.setFont(text);
        double factsY = headingMetrics.height() * 1.2 + textMetrics.ascent();
        for (const QString& fact : report.facts) {
            painter.drawText(QPointF(0, factsY), fact);
            factsY += textMetrics.height() * 1.3;
        }
        painter.setFont(body);
        if (!layout.curve.isEmpty()) {
            // Scaled alike both ways, so its labels keep their shape.
            const double scale =
                std::min(layout.curve.width() / pictured.width(), layout.curve.height() / pictured.height());
            painter.save();
            // Centres the curve when its height sets the scale: 800 by 400 in a place of 600 by
            // 240 is scaled by 0.6 to a width of 480, leaving 60 on either side.
            painter.translate(layout.curve.left() + (layout.curve.width() - pictured.width() * scale) / 2,
                              layout.curve.top());
            painter.scale(scale, scale);
            // Brings the picture's own corner to the origin, as its bounds need not start at 0,0.
            // It is called last because the painter applies the latest transform to the
            // coordinates first.
            painter.translate(-pictured.topLeft());
            painter.drawPicture(0, 0, report.curve);
            painter.restore();
        }

        std::size_t page = 1;
        double top = header(layout.tableTopFirst);
        std::size_t left = firstRows;
        for (std::size_t r = 0; r < table.rows; ++r) {
            table.RowsWritten(r);
            // Tested before a row is drawn and not after, so a table that exactly fills its page
            // opens no empty one, in step with `pagesOf`.
            if (left == 0) {
                // The footer belongs to the page being left, so it is drawn before the new one
                // starts.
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
        // The loop draws footers only at page breaks; the last page gets its own here.
        footer(page);
        table.AllRowsWritten();

        // The further tables, each from a page of its own.
        const auto drawPicture = [&](const QPicture& picture, const QRectF& place) {
            // Called only for a place that is not empty, which the layout gives only to a picture
            // with a size, so neither division is by zero.
            const QRectF drawn = picture.boundingRect();
            const double scale = std::min(place.width() / drawn.width(), place.height() / drawn.height());
            painter.save();
            painter.translate(place.left() + (place.width() - drawn.width() * scale) / 2, place.top());
            painter.scale(scale, scale);
            painter.translate(-drawn.topLeft());
            painter.drawPicture(0, 0, picture);
            painter.restore();
        };
        for (std::size_t i = 0; i < report.more.size(); ++i) {
            const PdfSection& section = report.more[i];
            // The layouts were added one for each section in the same order, so one index serves
            // both.
            const SectionLayout& s = sections[i];
            // Has to come before newPage, since the orientation holds from the next page on. It is
            // set for each section, so an upright one after a turned one turns back.
            pdf.setPageOrientation(s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            pdf.newPage();
            ++page;
            painter.setFont(heading);
            painter.drawText(QPointF(0, headingMetrics.ascent()), section.title);
            if (!s.picture.isEmpty())
                drawPicture(section.picture, s.picture);
            QFont sectionBody = text;
            sectionBody.setPointSizeF(s.columns.points);
            QFont sectionBold = sectionBody;
            sectionBold.setBold(true);
            const double width = s.columns.widths.empty() ? 0 : s.columns.lefts.back() + s.columns.widths.back();
            // Taken from the same font the columns were measured in, so the gap matches the room
            // added to their widths.
            const double gap = QFontMetricsF(sectionBody, &pdf).averageCharWidth();
            const auto row = [&](double at, const auto& cellAt) {
                for (std::size_t c = 0; c < section.table.header.size(); ++c)
                    painter.drawText(QRectF(s.columns.lefts[c], at, s.columns.widths[c] - gap, s.rowHeight),
                                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, cellAt(c));
            };
            // Like `header`, it leaves the section's body font set and returns where its rows
            // begin.
            const auto sectionHeader = [&](double at) {
                painter.setFont(sectionBold);
                row(at, [&](std::size_t c) { return CellText(section.table.header[c]); });
                painter.drawLine(QPointF(0, at + s.rowHeight), QPointF(width, at + s.rowHeight));
                painter.setFont(sectionBody);
                return at + s.rowHeight;
            };
            double at = sectionHeader(s.tableTop);
            std::size_t room = s.firstRows;
            for (std::size_t r = 0; r < section.table.rows; ++r) {
                if (room == 0) {
                    footerOn(page, s.page);
                    pdf.newPage();
                    ++page;
                    at = sectionHeader(0);
                    room = s.laterRows;
                }
                row(at, [&](std::size_t c) { return CellText(section.table.cell(r, c)); });
                at += s.rowHeight;
                --room;
            }
            footerOn(page, s.page);
        }
    } catch (...) {
        // A cell or progress callback may throw, the latter to stop the writing. The exception
        // goes on to the caller and no bytes are returned.
        painter.end();
        throw;
    }
    // Ending the painter writes the closing part of the PDF into `bytes`, so it must come before
    // the return.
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
