// SPDX-License-Identifier: GPL-3.0-or-later
// A chart of one curve through given points, with titled axes. It reports
// the x value under the pointer, and draws itself as a PNG, SVG or PDF
// image in memory, for the caller to write where it likes.
#pragma once

#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

#include <optional>
#include <vector>

namespace korvane {

class CurveView : public QChartView {
    Q_OBJECT
public:
    CurveView(QWidget* parent, const QString& xTitle, const QString& yTitle);

    // Replaces the curve; the axes span the points, with ticks on round
    // values labelled with the given decimals.
    void SetPoints(const QList<QPointF>& points, int xDecimals, int yDecimals);
    int PointCount() const { return static_cast<int>(series_->count()); }
    QList<QPointF> Points() const { return series_->points(); }

    enum class ImageFormat { Png, Svg, Pdf };
    // The image's bytes; empty when it could not be made.
    QByteArray Image(ImageFormat format);

signals:
    // The pointer is over the plot at this x; nothing when it left the plot.
    void PointerAt(std::optional<double> x);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QLineSeries* series_;
    QValueAxis* xAxis_;
    QValueAxis* yAxis_;
};

}  // namespace korvane
