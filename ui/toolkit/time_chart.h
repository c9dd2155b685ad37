// SPDX-License-Identifier: GPL-3.0-or-later
// A chart of one quantity against the date: measured points, and a dashed
// line drawn through them to where it is projected to go.
#pragma once

#include <QChartView>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

namespace korvane {

class TimeChart : public QChartView {
    Q_OBJECT
public:
    TimeChart(QWidget* parent, const QString& yTitle);

    // x in decimal years; `line` may be empty.
    void SetPoints(const QList<QPointF>& points, const QList<QPointF>& line, const QString& pointsName,
                   const QString& lineName);
    void SetYTitle(const QString& title);
    QList<QPointF> Points() const { return points_->points(); }
    QList<QPointF> Line() const { return line_->points(); }

private:
    // The axes spanning the points and the line, with as many ticks as the plot has room for.
    void SpanAxes();

    QScatterSeries* points_;
    QLineSeries* line_;
    QValueAxis* xAxis_;
    QValueAxis* yAxis_;
    bool spanning_ = false;
};

}  // namespace korvane
