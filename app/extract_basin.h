// SPDX-License-Identifier: GPL-3.0-or-later
// A basin file's choices in the place of korvane-extract's options: the
// reference, target, step, projected date, dry density, output units, the
// water level and the pay prism, as --at, --target … would give them.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "basin_file.h"
#include "extract_options.h"

namespace korvane {

// The basin's surveys in date order, with `options` taking the basin's
// choices; or why its tables cannot be made: two surveys on one date, too
// few surveys, a survey after dredging that is one of them, a table asked
// for whose inputs the basin does not give.
std::variant<std::vector<SurveyEntry>, std::string> TakeBasin(ExtractOptions& options, const Basin& basin);

}  // namespace korvane
