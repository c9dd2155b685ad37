// SPDX-License-Identifier: GPL-3.0-or-later
// A chart of one curve through given points, with titled axes, and a
// second one beside it when two are compared, both named in a legend. It
// reports the x value under the pointer, and draws itself as a PNG, SVG or
// PDF image in memory, for the caller to write where it likes.
#pragma once

#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>
#include <QPicture>

#include <optional>
#include <vector>

namespace korvane {

// A chart as it is drawn now, scaled to `size`, as paint commands a
// document can replay anywhere, on any thread.
QPicture ChartPicture(QChartView& view, QSizeF size);

// Thin margins round a chart and no rounded frame: the height goes to the
// plot and its axes, not to an empty border.
void GivePlotTheRoom(QChart& chart);

class CurveView : public QChartView {
    Q_OBJECT
public:
    CurveView(QWidget* parent, const QString& xTitle, const QString& yTitle);

    // Replaces the curve; the axes span the points, with ticks on round
    // values labelled with the given decimals, as many as the plot has
    // room for.
    void SetPoints(const QList<QPointF>& points, int xDecimals, int yDecimals);
    void SetAxisTitles(const QString& xTitle, const QString& yTitle);
    QString XTitle() const;
    QString YTitle() const;
    int PointCount() const { return static_cast<int>(series_->count()); }
    QList<QPointF> Points() const { return series_->points(); }
    // The second curve, none when `points` is empty, dashed as the series'
    // later curves are; the axes span the depths both curves share, where
    // they share any.
    // With a second curve the legend names both.
    void SetSecondPoints(const QList<QPointF>& points, const QString& firstName, const QString& secondName);
    QList<QPointF> SecondPoints() const { return second_->points(); }
    // The curves of a survey series beyond the first, each named in the
    // legend with the first; none when `curves` is empty. The axes span
    // every curve.
    struct NamedPoints {
        QString name;
        QList<QPointF> points;
    };
    void SetSeriesCurves(const QString& firstName, const QList<NamedPoints>& curves);
    // Named levels across the plot, at their x, over the height the axes span.
    void SetLevelLines(const QList<QPair<QString, double>>& levels);
    QList<double> LevelLines() const;
    bool LegendShown() const;
    QStringList CurveNames() const;

    enum class ImageFormat { Png, Svg, Pdf };
    // The image's bytes; empty when it could not be made.
    QByteArray Image(ImageFormat format);
    // The chart as it is drawn now, scaled to `size`, as paint commands a
    // document can replay anywhere, on any thread.
    QPicture Picture(QSizeF size);

signals:
    // The pointer is over the plot at this x; nothing when it left the plot.
    void PointerAt(std::optional<double> x);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The axes spanned again from the curves, then rounded for the plot.
    void SpanAxes();
    // Round ends and as many ticks as the plot has room for, on the span
    // found last: each time the plot is laid out anew, without reading the
    // curves again.
    void RoundAxes();
    void DrawLevelLines();
    void ShowLegend();
    QLineSeries* AddedSeries(const QString& name);
    static void DashAsLater(QLineSeries& series, int later);

    QLineSeries* series_;
    QLineSeries* second_;
    std::vector<QLineSeries*> surveys_;
    QList<QPair<QString, double>> levels_;
    std::vector<QLineSeries*> levelLines_;
    int xDecimals_ = 0, yDecimals_ = 0;
    QValueAxis* xAxis_;
    QValueAxis* yAxis_;
    struct Span {
        bool any = false;
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    } spanned_;
    bool rounding_ = false;
};

}  // namespace korvane
