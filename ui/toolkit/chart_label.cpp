// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_label.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextDocument>

#include <algorithm>

namespace korvane {

namespace {

// The margin round a chart's label, each side.
constexpr double kLabelMargin = 0.5;
// Counted in label lines and in the font's pixel size; LeastPlotHeight takes whichever gives more.
constexpr double kLeastPlotLines = 10;
constexpr double kLeastPlotEms = 12;

}  // namespace

QSizeF ChartLabelSize(const QFont& font, const QString& text)
{
    QTextDocument document;
    document.setDocumentMargin(kLabelMargin);
    document.setDefaultFont(font);
    document.setPlainText(text);
    return document.size();
}

double LeastPlotHeight(const QFont& font)
{
    const double line = std::max(QFontMetricsF(font).height(), ChartLabelSize(font, QStringLiteral("0")).height());
    // With lines of 12 px and a pixel size of 15, the ems decide: 180 against 120.
    return std::max(kLeastPlotLines * line, kLeastPlotEms * QFontInfo(font).pixelSize());
}

}  // namespace korvane
