// SPDX-License-Identifier: GPL-3.0-or-later
// Capacity tables from the volume curve: the volume at regular depth steps
// with the mean area of each band between them, and two surveys' curves
// compared depth by depth with the volume lost or gained. Volumes are read
// off as VolumeAtDepth reads them: linear between neighbouring rows, the
// first pair that holds the depth, never beyond the table.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "interpolation.h"
#include "survey_facts.h"
#include "text_rows.h"
#include "volume_table.h"

namespace korvane {

// Reads many depths off one curve. Where the depths run one way, as a
// report's intervals do, a depth is found by halving, starting near the
// last one found; otherwise by VolumeAtDepth itself. Either gives the
// same volume. One reader serves one thread.
class CurveReader {
public:
    // The curve must outlive the reader and hold at least one row.
    explicit CurveReader(const std::vector<CurvePoint>& curve);
    // Nothing where the depth lies outside the table.
    std::optional<double> VolumeAt(double depth) const;
    double Low() const { return low_; }
    double High() const { return high_; }
    // The curve's lowest and highest level, where its levels rise `up`.
    double Bottom(DepthDirection up) const { return HeightOf(low_, up) < HeightOf(high_, up) ? low_ : high_; }
    double Top(DepthDirection up) const { return HeightOf(low_, up) < HeightOf(high_, up) ? high_ : low_; }
    // The table's order: ascending when the first row's depth is smaller
    // than the last row's.
    bool Ascending() const { return curve_.front().depth < curve_.back().depth; }

private:
    enum class Order { Ascending, Descending, Mixed };
    // The first row at `depth` or past it in the rows' order.
    std::size_t RowAtOrPast(double depth) const;

    const std::vector<CurvePoint>& curve_;
    Order order_ = Order::Mixed;
    double low_ = 0, high_ = 0;
    // Where the last depth was found: depths read in the rows' order are
    // found from there in a few steps.
    mutable std::size_t lastRow_ = 0;
};

// A step as typed: a positive number, and the decimals it was typed with,
// which the step depths are written with at least.
struct DepthStep {
    double size = 0;
    int decimals = 0;
    // A step typed in another length unit than the tables': its depths are
    // the multiples of the step as typed, each converted by the factor, so
    // that they are the very levels a survey's depths give converted.
    double factor = 1;
    // The step in the tables' unit.
    double Shown() const { return size * factor; }
};
// The decimals the step depths are written with at least: those typed,
// and what a conversion needs.
int StepDecimalsWritten(DepthStep step);
// Nothing when the text is not a plain positive number.
std::optional<DepthStep> ParseDepthStep(TextView text);
// Why a text is no step: no positive number, or one written with an
// exponent (1e-9), which a step never is.
enum class StepMistake { NotPositive, Exponent };
StepMistake StepMistakeOf(TextView text);

// More depths than this are refused: no spreadsheet holds them, and their
// table would fill the memory.
inline constexpr std::size_t kMostCapacityRows = 5'000'000;

// Whether a step fits depths from `low` to `high`: too fine where
// neighbouring step depths would not differ within the 15 significant
// digits a number holds, too many where they would be more than
// kMostCapacityRows.
enum class StepFit { Fits, TooMany, TooFine };
StepFit FitOfStep(double low, double high, DepthStep step);

struct StepRow {
    double depth = 0;
    double volume = 0;
    // (next volume - this volume) / step; none on the last row.
    std::optional<double> meanArea;
};

// Progress: told the share done now and then; it may throw to stop.
using CapacityProgress = std::function<void(double done)>;

// The depths k * step from the curve's smallest depth to its largest, in
// the table's order, with their volumes and mean areas. Nothing when the
// step does not fit the curve's depths (FitOfStep); an empty curve gives
// no rows.
std::optional<std::vector<StepRow>> CapacitySteps(const std::vector<CurvePoint>& curve, DepthStep step,
                                                  const CapacityProgress& progress = {});

struct ComparisonRow {
    double depth = 0;
    double volumeA = 0;
    double volumeB = 0;
};

struct Comparison {
    enum class Outcome { Compared, NoOverlap, TooManyDepths, StepTooFine };
    Outcome outcome = Outcome::NoOverlap;
    std::vector<ComparisonRow> rows;
};

// Whether two depths write the same with `decimals` (as 95.000 m and
// 311.68 ft = 95.000064 m do with three): tables of surveys in other length
// units give them one row.
bool WriteTheSame(double a, double b, int decimals);

// Survey A against survey B: the depths of both tables (or the step depths,
// when a step is given) where both curves are defined, in A's order, each
// once, with both volumes.
Comparison CompareCurves(const std::vector<CurvePoint>& a, const std::vector<CurvePoint>& b,
                         std::optional<DepthStep> step, const CapacityProgress& progress = {});

}  // namespace korvane
