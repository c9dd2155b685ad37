// SPDX-License-Identifier: GPL-3.0-or-later
#include "time_chart.h"

#include <algorithm>
#include <cmath>

#include "axis_ticks.h"

namespace korvane {

TimeChart::TimeChart(QWidget* parent, const QString& yTitle)
    : QChartView(new QChart, parent), points_(new QScatterSeries), line_(new QLineSeries), xAxis_(new QValueAxis),
      yAxis_(new QValueAxis)
{
    QChart* shown = chart();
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
}

void TimeChart::SetPoints(const QList<QPointF>& points, const QList<QPointF>& line, const QString& pointsName,
                          const QString& lineName)
{
    points_->replace(points);
    line_->replace(line);
    points_->setName(pointsName);
    line_->setName(lineName);
    QList<QPointF> all = points;
    all.append(line);
    if (all.isEmpty())
        return;
    const auto [left, right] =
        std::minmax_element(all.begin(), all.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    const auto [bottom, top] =
        std::minmax_element(all.begin(), all.end(), [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    // A year either side, and from nothing up, so a loss reads at its true size.
    const double first = std::floor(left->x()) - 1, last = std::ceil(right->x()) + 1;
    xAxis_->setRange(first, last);
    // Ticks on whole years, a round number of them apart.
    const double years = RoundTickInterval(last - first, 6, 1);
    xAxis_->setTickType(QValueAxis::TicksDynamic);
    xAxis_->setTickInterval(years);
    xAxis_->setTickAnchor(std::ceil(first / years) * years);
    yAxis_->setRange(std::min(0.0, bottom->y()), top->y() > 0 ? top->y() * 1.05 : 1);
    yAxis_->applyNiceNumbers();
    // Values a fraction of a unit apart (capacities in acre-ft) keep the decimals their ticks need.
    yAxis_->setLabelFormat(
        QStringLiteral("%.%1f").arg(TickDecimals(yAxis_->min(), yAxis_->max(), yAxis_->tickCount())));
}

void TimeChart::SetYTitle(const QString& title)
{
    yAxis_->setTitleText(title);
}

}  // namespace korvane
