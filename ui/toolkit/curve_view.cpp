// SPDX-License-Identifier: GPL-3.0-or-later
#include "curve_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>

namespace korvane {

// The chart is handed over at construction: a chart set later leaves the
// view's own first chart to nobody.
CurveView::CurveView(QWidget* parent, const QString& xTitle, const QString& yTitle)
    : QChartView(new QChart, parent), series_(new QLineSeries), xAxis_(new QValueAxis), yAxis_(new QValueAxis)
{
    QChart* curve = chart();
    curve->legend()->hide();
    curve->addSeries(series_);
    xAxis_->setTitleText(xTitle);
    yAxis_->setTitleText(yTitle);
    curve->addAxis(xAxis_, Qt::AlignBottom);
    curve->addAxis(yAxis_, Qt::AlignLeft);
    series_->attachAxis(xAxis_);
    series_->attachAxis(yAxis_);
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
}

void CurveView::SetPoints(const QList<QPointF>& points)
{
    series_->replace(points);
    if (points.isEmpty())
        return;
    const auto [left, right] = std::minmax_element(points.begin(), points.end(),
                                                   [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    const auto [bottom, top] = std::minmax_element(points.begin(), points.end(),
                                                   [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    // A single point, or a flat curve, still gets axes of some length.
    const auto span = [](double low, double high) { return high > low ? std::pair(low, high) : std::pair(low - 1, high + 1); };
    const auto [x0, x1] = span(left->x(), right->x());
    const auto [y0, y1] = span(bottom->y(), top->y());
    xAxis_->setRange(x0, x1);
    yAxis_->setRange(y0, y1);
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

std::optional<QString> CurveView::Save(const QString& fileName, ImageFormat format)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    bool drawn = true;
    if (format == ImageFormat::Png) {
        drawn = grab().save(&file, "PNG");
    } else if (format == ImageFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size());
        svg.setViewBox(rect());
        svg.setTitle(chart()->title());
        QPainter painter(&svg);
        render(&painter);
    } else {
        QPdfWriter pdf(&file);
        pdf.setPageOrientation(QPageLayout::Landscape);
        QPainter painter(&pdf);
        render(&painter);
    }
    if (!drawn) {
        file.cancelWriting();
        return tr("the image could not be made");
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

}  // namespace korvane
