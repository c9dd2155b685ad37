// SPDX-License-Identifier: GPL-3.0-or-later
// A chart above its table with a handle between: the chart takes the
// height its plot needs to read (see LeastPlotHeight) and the
// larger share of the rest, the table what is left but its least; once the
// handle is dragged, the shares stay as the user left them.
#pragma once

#include <QChartView>
#include <QSplitter>

namespace korvane {

class ChartSplitter : public QSplitter {
    Q_OBJECT
public:
    explicit ChartSplitter(QWidget* parent);

    // `chart` above, `table` below; without a chart the table has it all.
    void SetChartAndTable(QChartView* chart, QWidget* table);
    // The height the chart needs for a plot of its least height, as its
    // axes and legend take room now.
    int ChartNeed() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Share();

    QChartView* chart_ = nullptr;
    bool dragged_ = false;
};

}  // namespace korvane
