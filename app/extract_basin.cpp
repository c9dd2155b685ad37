// SPDX-License-Identifier: GPL-3.0-or-later
#include "extract_basin.h"

#include "export_formats.h"

namespace korvane {

std::variant<std::vector<SurveyEntry>, std::string> TakeBasin(ExtractOptions& options, const Basin& basin)
{
    const std::string& table = options.seriesTable;
    if (table == "zones" && basin.levels.empty())
        return std::string("the basin has no levels, which --table zones needs");
    if (table == "pay" && !basin.pay)
        return std::string("the basin has no required_depth and overdepth, which --table pay needs");
    if (table == "projected-curve" && !basin.projectedDate)
        return std::string("the basin has no projected_date, which --table projected-curve needs");
    // The pay volumes are of one survey; every other table compares them.
    if (basin.surveys.empty() || (basin.surveys.size() < 2 && table != "pay"))
        return std::string("a series needs two surveys or more");
    auto ordered = InDateOrder(basin.surveys);
    if (const auto* clash = std::get_if<std::string>(&ordered))
        return *clash;
    // The pay volumes, asked for or in the workbook, need a survey after dredging of its own.
    if (basin.pay && basin.pay->after && (table == "pay" || FactsOf(options.format).severalSheets))
        if (std::string listed = AfterDredgingListed(basin.surveys, basin.pay->after->file); !listed.empty())
            return listed;

    options.at = basin.reference;
    options.target = basin.target.value_or(SeriesTarget{});
    options.stepText = basin.step;
    const auto& surveys = std::get<std::vector<SurveyEntry>>(ordered);
    options.step = BasinStepIn(basin, basin.output.length ? basin.output.length : surveys.front().facts.lengthUnit);
    options.projectedDate = basin.projectedDate;
    options.dryDensity = basin.dryDensity;
    options.outputUnits = basin.output;
    options.outputUnitsGiven = basin.output.length || basin.output.volume;
    options.waterLevel = basin.waterLevel;
    if (basin.pay) {
        options.pay = basin.pay->prism;
        if (const std::optional<AfterDredging>& after = basin.pay->after) {
            options.after = after->file;
            options.afterEnd1 = after->end1;
            options.afterEnd2 = after->end2;
        }
    }
    return std::move(std::get<std::vector<SurveyEntry>>(ordered));
}

}  // namespace korvane
