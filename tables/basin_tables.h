// SPDX-License-Identifier: GPL-3.0-or-later
// Every table of a basin, as its window lists them: the series' tables,
// the zones of its levels and the pay volumes of its latest survey, each
// made or with why not; and what the run chose where the basin leaves a
// choice open (the reference elevation, the target), to be said beside them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "basin_file.h"
#include "level_tables.h"
#include "series_tables.h"

namespace korvane {

// The tables in the order they are listed; their names are the sheets'.
enum class BasinTableKind { Capacity, Loss, Projection, Distribution, Projected, Zones, Pay };
inline constexpr int kBasinTableCount = 7;
const char* BasinTableName(BasinTableKind kind);

struct BasinTable {
    BasinTableKind kind;
    std::shared_ptr<const TextRows> rows;  // nothing where it cannot be made
    Text why;   // why it cannot be made; empty where it was
    Text note;  // what its reader is told beside it
};

struct BasinTables {
    std::vector<BasinTable> tables;  // one of each kind, in their order
    std::vector<Text> defaults;      // the choices made where the basin gives none
    std::optional<CapacityOverTime> overTime;
};

// The basin's surveys as one series, in date order, each cut at its own
// column ends and summed in `output` (else the first survey's units); why
// not where there is none or only one, a file is listed twice, two share a
// date or one cannot be read.
std::variant<Series, Text> BasinSeries(const std::vector<SurveyEntry>& surveys, const OutputUnits& output,
                                       const std::function<void(double done)>& progress = {});

// The tables of `series` (nothing where it could not be read, `seriesWhy`
// saying why) with the basin's choices; `levels` in the length unit the
// tables show. The pay volumes are of the basin's latest survey, cut at
// its column ends and read on its facts, before and after dredging where
// the survey after is given.
BasinTables MakeBasinTables(const Series* series, const Text& seriesWhy, const Basin& basin,
                            const std::vector<NamedLevel>& levels);

// Every input of the basin, a line each with its unit, as a report of its
// tables prints them: the levels, the pay prism, the survey after dredging,
// the reference, target, projected date, dry density, step and the units;
// "none given" where the basin leaves one open (the defaults chosen are
// said by MakeBasinTables). `length` and `volume` are the tables' units,
// those the prism, the reference, the target and the step are typed in.
std::vector<Text> BasinInputLines(const Basin& basin, std::optional<LengthUnit> length,
                                  std::optional<VolumeUnit> volume);

// The same tables made again as the basin's inputs change, each kept with
// what it was made from: the series (that very one, while it lives), the
// inputs the table reads, and for the pay volumes the surveys' files as
// they stand on disk. Only the tables whose inputs changed are made again
// (a projected date typed makes the projected capacity only), and a file
// written again since is read again: what Make gives is always what
// MakeBasinTables gives for the same inputs.
class BasinTableMaker {
public:
    BasinTableMaker();
    ~BasinTableMaker();
    BasinTables Make(const std::shared_ptr<const Series>& series, const Text& seriesWhy, const Basin& basin,
                     const std::vector<NamedLevel>& levels);

private:
    struct Kept;
    std::weak_ptr<const Series> series_;
    std::unique_ptr<Kept> kept_;
};

}  // namespace korvane
