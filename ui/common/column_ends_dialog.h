// SPDX-License-Identifier: GPL-3.0-or-later
// The column ends asked for a report that is not the open one (a survey to
// compare with): the depth column's end and the cut volume column's, with
// the ends Suggest finds offered.
#pragma once

#include <QString>

#include <optional>

#include "user_dialogs.h"

namespace korvane {

struct ColumnEndsChoice {
    int end1 = 0;
    int end2 = 0;
    bool operator==(const ColumnEndsChoice&) const = default;
};

// Two column ends from 0 to `largest`, starting from `ends`, under
// `heading` (which report); a Suggest button puts in `suggestion`, when
// there is one. Nothing when the user cancels.
std::optional<ColumnEndsChoice> AskColumnEnds(UserDialogs& dialogs, const QString& heading, ColumnEndsChoice ends,
                                              int largest, std::optional<ColumnEndsChoice> suggestion);

}  // namespace korvane
