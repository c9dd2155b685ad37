// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve_view.h"

#include <QBuffer>
#include <QGraphicsLayout>
#include <QLegendMarker>
#include <QMouseEvent>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "axis_ticks.h"
#include "chart_label.h"

namespace korvane {

// The chart is handed over at construction: a chart set later leaves the
// view's own first chart to nobody.
CurveView::CurveView(QWidget* parent, const QString& xTitle, const QString& yTitle)
    : QChartView(new QChart, parent), series_(new QLineSeries), second_(new QLineSeries), xAxis_(new QValueAxis),
      yAxis_(new QValueAxis)
{
    QChart* curve = chart();
    // Nothing in a chart answers a key: a Tab stop on it showed no focus and did nothing.
    setFocusPolicy(Qt::NoFocus);
    GivePlotTheRoom(*curve);
    curve->legend()->hide();
    curve->legend()->setAlignment(Qt::AlignBottom);
    curve->addSeries(series_);
    curve->addSeries(second_);
    xAxis_->setTitleText(xTitle);
    yAxis_->setTitleText(yTitle);
    curve->addAxis(xAxis_, Qt::AlignBottom);
    curve->addAxis(yAxis_, Qt::AlignLeft);
    for (QLineSeries* series : {series_, second_}) {
        series->attachAxis(xAxis_);
        series->attachAxis(yAxis_);
    }
    // The axes' numbers as the tables write them, long ones with their
    // thousands grouped ("40,000,000.0"), whatever the user's region.
    curve->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    curve->setLocalizeNumbers(true);
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    // The chart always fills the view. At a fractional scale (125 % under
    // Windows) its scene can come out a pixel larger than the view, and
    // scroll bars that came and went with each resize resized it for ever.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A plot made shorter or narrower holds fewer ticks; once laid out, not amid its layout.
    connect(curve, &QChart::plotAreaChanged, this, &CurveView::RoundAxes);
}

namespace {

// No more ticks than this on an axis however long: a chart's numbers
// are read, not counted.
constexpr int kMostTicks = 6;

// Ticks on round values, as many as the plot's `room` along the axis
// holds without a label cut short (the most where the plot is not laid out
// yet), labelled with `decimals` decimals as the table writes them, or
// more where the ticks lie closer, the thousands grouped.
void SetRoundRange(QValueAxis& axis, double low, double high, int decimals, double room, const QLocale& locale)
{
    const auto labelled = [&](int ticks) {
        const TickRange range = RoundTickRange(low, high, ticks - 1);
        return std::pair(range, std::max(decimals, TickDecimals(range.low, range.high, range.ticks)));
    };
    // Each label's room as the chart lays it out: its height up the axis,
    // across it the widest the most ticks would write, its ends being the
    // longest numbers.
    const QFont font = axis.labelsFont();
    double label = ChartLabelSize(font, QStringLiteral("0")).height();
    if (axis.orientation() == Qt::Horizontal) {
        const auto [range, places] = labelled(kMostTicks);
        label = std::max(ChartLabelSize(font, locale.toString(range.low, 'f', places)).width(),
                         ChartLabelSize(font, locale.toString(range.high, 'f', places)).width());
    }
    const auto [range, places] = labelled(room > 0 ? TicksThatFit(room, label, kMostTicks) : kMostTicks);
    axis.setRange(range.low, range.high);
    axis.setTickCount(range.ticks);
    axis.setLabelFormat(QStringLiteral("%.%1f").arg(places));
}

}  // namespace

void CurveView::SetPoints(const QList<QPointF>& points, int xDecimals, int yDecimals)
{
    series_->replace(points);
    // A line through one point draws nothing: the point itself is shown.
    series_->setPointsVisible(points.size() == 1);
    xDecimals_ = xDecimals;
    yDecimals_ = yDecimals;
    SpanAxes();
}

void CurveView::SetSecondPoints(const QList<QPointF>& points, const QString& firstName, const QString& secondName)
{
    second_->replace(points);
    second_->setPointsVisible(points.size() == 1);
    // The compared survey is the first curve's later one.
    DashAsLater(*second_, 0);
    if (surveys_.empty())
        series_->setName(firstName);
    second_->setName(secondName);
    ShowLegend();
    SpanAxes();
}

// A curve the same as one before it is drawn over it: each later curve
// dashed, its dashes and gaps longer than the curve's before it, so that
// every curve beneath shows through the gaps of those above. The first
// curve is solid; `later` counts from 0 for the first after it.
void CurveView::DashAsLater(QLineSeries& series, int later)
{
    const qreal dash = 3 + 2 * static_cast<qreal>(later);
    QPen pen = series.pen();
    pen.setDashPattern({dash, dash});
    series.setPen(pen);
}

QLineSeries* CurveView::AddedSeries(const QString& name)
{
    auto* series = new QLineSeries;
    series->setName(name);
    chart()->addSeries(series);
    series->attachAxis(xAxis_);
    series->attachAxis(yAxis_);
    return series;
}

void CurveView::SetSeriesCurves(const QString& firstName, const QList<NamedPoints>& curves)
{
    for (QLineSeries* series : surveys_) {
        chart()->removeSeries(series);
        delete series;
    }
    surveys_.clear();
    for (const NamedPoints& curve : curves) {
        QLineSeries* series = AddedSeries(curve.name);
        series->replace(curve.points);
        DashAsLater(*series, static_cast<int>(surveys_.size()));
        series->setPointsVisible(curve.points.size() == 1);
        surveys_.push_back(series);
    }
    if (!curves.isEmpty())
        series_->setName(firstName);
    ShowLegend();
    SpanAxes();
}

void CurveView::SetLevelLines(const QList<QPair<QString, double>>& levels)
{
    levels_ = levels;
    DrawLevelLines();
    ShowLegend();
}

QList<double> CurveView::LevelLines() const
{
    QList<double> at;
    for (const QLineSeries* line : levelLines_)
        if (line->count() > 0)
            at << line->at(0).x();
    return at;
}

void CurveView::DrawLevelLines()
{
    for (QLineSeries* line : levelLines_) {
        chart()->removeSeries(line);
        delete line;
    }
    levelLines_.clear();
    for (const auto& [name, level] : levels_) {
        QLineSeries* line = AddedSeries(name);
        QPen pen = line->pen();
        pen.setStyle(Qt::DashLine);
        pen.setWidthF(1);
        line->setPen(pen);
        line->append(level, yAxis_->min());
        line->append(level, yAxis_->max());
        levelLines_.push_back(line);
    }
}

void CurveView::ShowLegend()
{
    // The legend names only the curves there are.
    const bool second = second_->count() > 0;
    chart()->legend()->setVisible(second || !surveys_.empty() || !levelLines_.empty());
    for (QLegendMarker* marker : chart()->legend()->markers(second_))
        marker->setVisible(second);
    for (QLegendMarker* marker : chart()->legend()->markers(series_))
        marker->setVisible(second || !surveys_.empty());
}

bool CurveView::LegendShown() const { return chart()->legend()->isVisible(); }

QStringList CurveView::CurveNames() const
{
    QStringList names;
    for (const QLineSeries* series : {series_, second_})
        if (series->count() > 0)
            names << series->name();
    for (const QLineSeries* series : surveys_)
        if (series->count() > 0)
            names << series->name();
    return names;
}

void CurveView::SpanAxes()
{
    QList<QPointF> points = series_->points();
    points.append(second_->points());
    for (const QLineSeries* series : surveys_)
        points.append(series->points());
    if (points.isEmpty())
        return;
    const auto byX = [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); };
    const auto byY = [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); };
    auto [left, right] = std::minmax_element(points.begin(), points.end(), byX);
    double xLow = left->x(), xHigh = right->x();
    // Two curves are compared where both are: the axes span the depths they
    // share, so a survey reaching far beyond the other does not flatten it.
    if (series_->count() > 0 && second_->count() > 0 && surveys_.empty()) {
        const QList<QPointF> first = series_->points(), second = second_->points();
        const auto [a0, a1] = std::minmax_element(first.begin(), first.end(), byX);
        const auto [b0, b1] = std::minmax_element(second.begin(), second.end(), byX);
        const double low = std::max(a0->x(), b0->x()), high = std::min(a1->x(), b1->x());
        if (low <= high) {
            xLow = low;
            xHigh = high;
            const auto outside = [&](const QPointF& p) { return p.x() < low || p.x() > high; };
            points.erase(std::remove_if(points.begin(), points.end(), outside), points.end());
        }
    }
    const auto [bottom, top] = std::minmax_element(points.begin(), points.end(), byY);
    // A single point, or a flat curve, still gets axes of some length.
    const auto span = [](double low, double high) { return high > low ? std::pair(low, high) : std::pair(low - 1, high + 1); };
    std::tie(spanned_.x0, spanned_.x1) = span(xLow, xHigh);
    std::tie(spanned_.y0, spanned_.y1) = span(bottom->y(), top->y());
    spanned_.any = true;
    RoundAxes();
}

void CurveView::RoundAxes()
{
    // A range set lays the chart out again, which tells of a new plot area
    // at once: answered there, a long curve's axes were rounded again and
    // again until the stack ran out.
    if (!spanned_.any || rounding_)
        return;
    rounding_ = true;
    const QRectF plot = chart()->plotArea();
    SetRoundRange(*xAxis_, spanned_.x0, spanned_.x1, xDecimals_, plot.width(), chart()->locale());
    SetRoundRange(*yAxis_, spanned_.y0, spanned_.y1, yDecimals_, plot.height(), chart()->locale());
    // The level lines span the new height.
    for (QLineSeries* line : levelLines_)
        if (line->count() == 2)
            line->replace({QPointF(line->at(0).x(), yAxis_->min()), QPointF(line->at(0).x(), yAxis_->max())});
    rounding_ = false;
}

void CurveView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    if (chart()->plotArea().contains(at))
        emit PointerAt(chart()->mapToValue(at, series_).x());
    else
        emit PointerAt(std::nullopt);
    QChartView::mouseMoveEvent(event);
}

void CurveView::leaveEvent(QEvent* event)
{
    emit PointerAt(std::nullopt);
    QChartView::leaveEvent(event);
}

QByteArray CurveView::Image(ImageFormat format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == ImageFormat::Png) {
        if (!grab().save(&buffer, "PNG"))
            return {};
    } else if (format == ImageFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size());
        svg.setViewBox(rect());
        svg.setTitle(chart()->title());
        QPainter painter(&svg);
        render(&painter);
    } else {
        QPdfWriter pdf(&buffer);
        pdf.setPageOrientation(QPageLayout::Landscape);
        QPainter painter(&pdf);
        render(&painter);
    }
    return bytes;
}

void GivePlotTheRoom(QChart& chart)
{
    chart.setMargins(QMargins(2, 2, 2, 2));
    chart.layout()->setContentsMargins(0, 0, 0, 0);
    chart.setBackgroundRoundness(0);
}

QPicture ChartPicture(QChartView& view, QSizeF size)
{
    // Laid out anew at that size, so its labels keep their size in points
    // instead of shrinking with the whole; put back before anything repaints.
    QChart* chart = view.chart();
    const QSizeF shown = chart->size();
    // Laid out now, not when the event loop comes to it: a chart on a page
    // never shown was drawn at the little size it had, its year axis lost.
    const auto layOut = [chart](QSizeF at) {
        chart->resize(at);
        chart->layout()->activate();
    };
    layOut(size);
    QPicture picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    view.scene()->render(&painter, QRectF(QPointF(0, 0), size), QRectF(chart->pos(), size));
    painter.end();
    layOut(shown);
    return picture;
}

QPicture CurveView::Picture(QSizeF size) { return ChartPicture(*this, size); }

void CurveView::SetAxisTitles(const QString& xTitle, const QString& yTitle)
{
    xAxis_->setTitleText(xTitle);
    yAxis_->setTitleText(yTitle);
}

QString CurveView::XTitle() const { return xAxis_->titleText(); }
QString CurveView::YTitle() const { return yAxis_->titleText(); }

}  // namespace korvane
