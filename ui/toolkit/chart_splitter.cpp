// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_splitter.h"

#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "chart_label.h"
#include "chart_room.h"

namespace korvane {

namespace {

// Until a chart is laid out, its axes' numbers and titles are taken to
// need about this many lines of its labels beside the plot.
constexpr double kAxisLines = 3.5;

}  // namespace

ChartSplitter::ChartSplitter(QWidget* parent) : QSplitter(Qt::Vertical, parent)
{
    setChildrenCollapsible(false);
    connect(this, &QSplitter::splitterMoved, this, [this] { dragged_ = true; });
}

void ChartSplitter::SetChartAndTable(QChartView* chart, QWidget* table)
{
    chart_ = chart;
    if (chart) {
        addWidget(chart);
        // The axes laid out anew may take more room or less.
        connect(chart->chart(), &QChart::plotAreaChanged, this, &ChartSplitter::Share, Qt::QueuedConnection);
    }
    addWidget(table);
    // Once dragged, a window made larger gives the chart two thirds of what it gains.
    if (chart) {
        setStretchFactor(0, 2);
        setStretchFactor(1, 1);
    }
}

int ChartSplitter::ChartNeed() const
{
    if (!chart_)
        return 0;
    const QChart* chart = chart_->chart();
    const QList<QAbstractAxis*> axes = chart->axes();
    const QFont labels = axes.isEmpty() ? chart->font() : axes.front()->labelsFont();
    const double line = ChartLabelSize(labels, QStringLiteral("0")).height();
    const QRectF plot = chart->plotArea();
    const double beside = plot.isEmpty() ? kAxisLines * line : chart->size().height() - plot.height();
    // A few ticks' numbers up its side and the curve's shape between them.
    return static_cast<int>(std::ceil(beside + LeastPlotHeight(labels)));
}

void ChartSplitter::resizeEvent(QResizeEvent* event)
{
    QSplitter::resizeEvent(event);
    Share();
}

void ChartSplitter::Share()
{
    if (!chart_ || dragged_ || count() != 2)
        return;
    const int room = height() - handleWidth();
    const int chart = ChartShare(room, ChartNeed(), widget(1)->minimumSizeHint().height());
    if (sizes() != QList<int>{chart, room - chart})
        setSizes({chart, room - chart});
}

}  // namespace korvane
