// SPDX-License-Identifier: GPL-3.0-or-later
// The facts a report's own header gives away: a unit named in the column
// headings ("Cut (m3)", "Depth (ft)") and the date a survey was printed or
// made. They are only offered: the user accepts them, they are never taken
// silently.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "survey_date.h"
#include "survey_facts.h"
#include "text.h"

namespace korvane {

// A fact found and the header line it was found in.
template <typename Fact>
struct FoundFact {
    Fact fact;
    Text line;
};

struct HeaderFacts {
    std::optional<FoundFact<LengthUnit>> lengthUnit;
    std::optional<FoundFact<VolumeUnit>> volumeUnit;
    std::optional<FoundFact<SurveyDate>> date;
};

// The lines of a report's head, ended as a report file ends them: at CR LF,
// at LF or at a lone CR; a head that ends with a line end has no extra
// empty line.
std::vector<TextView> HeaderLines(TextView head);

// Looks at the lines without ">" only. A fact is found where the header
// names exactly one of its kind: one volume unit (m3, m³, cu yd, yd3,
// acre-ft, af, ft3, cu ft, Mm3, ML), one length unit in round or square
// brackets ("(m)", "[m]", "(ft)", "(ftUS)", "(US ft)"), one date; two
// different ones say nothing.
HeaderFacts FindHeaderFacts(const std::vector<TextView>& lines);

}  // namespace korvane
