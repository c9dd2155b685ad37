// SPDX-License-Identifier: GPL-3.0-or-later
#include "time_chart.h"

#include <algorithm>
#include <cmath>

#include <QScopeGuard>

#include "axis_ticks.h"
#include "chart_label.h"
#include "curve_view.h"

namespace korvane {

TimeChart::TimeChart(QWidget* parent, const QString& yTitle)
    : QChartView(new QChart, parent), points_(new QScatterSeries), line_(new QLineSeries), xAxis_(new QValueAxis),
      yAxis_(new QValueAxis)
{
    QChart* shown = chart();
    setFocusPolicy(Qt::NoFocus);  // as the depth chart: no key does anything in it
    GivePlotTheRoom(*shown);
    shown->legend()->setAlignment(Qt::AlignBottom);
    shown->addSeries(line_);
    shown->addSeries(points_);
    QPen dashed = line_->pen();
    dashed.setStyle(Qt::DashLine);
    line_->setPen(dashed);
    points_->setMarkerSize(9);
    xAxis_->setTitleText(tr("Year"));
    xAxis_->setLabelFormat(QStringLiteral("%.0f"));
    yAxis_->setTitleText(yTitle);
    yAxis_->setLabelFormat(QStringLiteral("%.0f"));
    shown->addAxis(xAxis_, Qt::AlignBottom);
    shown->addAxis(yAxis_, Qt::AlignLeft);
    for (QXYSeries* series : {static_cast<QXYSeries*>(points_), static_cast<QXYSeries*>(line_)}) {
        series->attachAxis(xAxis_);
        series->attachAxis(yAxis_);
    }
    // Years are never grouped ("2,018"), so neither are the capacities.
    shown->setLocalizeNumbers(false);
    setRenderHint(QPainter::Antialiasing);
    // A plot made shorter or narrower holds fewer ticks; once laid out, not amid its layout.
    connect(shown, &QChart::plotAreaChanged, this, &TimeChart::SpanAxes);
}

void TimeChart::SetPoints(const QList<QPointF>& points, const QList<QPointF>& line, const QString& pointsName,
                          const QString& lineName)
{
    points_->replace(points);
    line_->replace(line);
    points_->setName(pointsName);
    line_->setName(lineName);
    SpanAxes();
}

void TimeChart::SpanAxes()
{
    // A range set lays the chart out again and tells of a new plot area at
    // once: not answered inside itself, so the rounding cannot recur without end.
    if (spanning_)
        return;
    spanning_ = true;
    const auto done = qScopeGuard([this] { spanning_ = false; });
    QList<QPointF> all = points_->points();
    all.append(line_->points());
    if (all.isEmpty())
        return;
    const auto [left, right] =
        std::minmax_element(all.begin(), all.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    const auto [bottom, top] =
        std::minmax_element(all.begin(), all.end(), [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    // As many ticks as the plot has room for, the most where it is not laid out yet.
    const QRectF plot = chart()->plotArea();
    const auto fit = [&plot](double room, double label, int most) {
        return plot.isEmpty() ? most : TicksThatFit(room, label, most);
    };
    // A year either side, and from nothing up, so a loss reads at its true size.
    const double first = std::floor(left->x()) - 1, last = std::ceil(right->x()) + 1;
    xAxis_->setRange(first, last);
    // Ticks on whole years, a round number of them apart.
    const int yearTicks = fit(plot.width(), ChartLabelSize(xAxis_->labelsFont(), QStringLiteral("0000")).width(), 7);
    const double years = RoundTickInterval(last - first, yearTicks - 1, 1);
    xAxis_->setTickType(QValueAxis::TicksDynamic);
    xAxis_->setTickInterval(years);
    xAxis_->setTickAnchor(std::ceil(first / years) * years);
    const TickRange capacity = RoundTickRange(std::min(0.0, bottom->y()), top->y() > 0 ? top->y() * 1.05 : 1,
                                              fit(plot.height(), ChartLabelSize(yAxis_->labelsFont(), QStringLiteral("0")).height(), 6) - 1);
    yAxis_->setRange(capacity.low, capacity.high);
    yAxis_->setTickCount(capacity.ticks);
    // Values a fraction of a unit apart (capacities in acre-ft) keep the decimals their ticks need.
    yAxis_->setLabelFormat(QStringLiteral("%.%1f").arg(TickDecimals(capacity.low, capacity.high, capacity.ticks)));
}

void TimeChart::SetYTitle(const QString& title)
{
    yAxis_->setTitleText(title);
}

}  // namespace korvane
