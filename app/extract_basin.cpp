// SPDX-License-Identifier: GPL-3.0-or-later
#include "extract_basin.h"

namespace korvane {

namespace {

// The --table name of each kind of table, in the kinds' order.
constexpr const char* kTableOptions[kBasinTableCount] = {"capacity",        "loss",  "projection", "distribution",
                                                         "projected-curve", "zones", "pay"};

}  // namespace

std::vector<const BasinTable*> BasinTablesAsked(const BasinTables& made, const std::string& table, bool workbook)
{
    std::vector<const BasinTable*> asked;
    for (const BasinTable& each : made.tables)
        if (workbook || table == kTableOptions[static_cast<int>(each.kind)])
            asked.push_back(&each);
    return asked;
}

}  // namespace korvane
