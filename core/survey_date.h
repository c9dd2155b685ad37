// SPDX-License-Identifier: GPL-3.0-or-later
// The date a survey was made, as reports and survey lists write it
// (YYYY-MM-DD), and the time between two surveys in days and years.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

#include "text.h"

namespace korvane {

struct SurveyDate {
    int year = 0, month = 0, day = 0;
    bool operator==(const SurveyDate&) const = default;
    auto operator<=>(const SurveyDate&) const = default;
};
// Nothing for a text that is not a real date written so.
std::optional<SurveyDate> ParseSurveyDate(TextView text);
// True where the text is written YYYY-MM-DD, a real date or not
// ("2026-02-30"): such a text is told as no date, not as a slip of form.
bool WrittenAsSurveyDate(TextView text);
// Why a text gives no date, after what it is called ("date '2026-02-30'").
std::string DateMistake(TextView text);
Text DateText(SurveyDate date);

// Days since 1970-01-01 (negative before), in the proleptic Gregorian
// calendar, and the date of such a day.
std::int64_t DayNumber(SurveyDate date);
SurveyDate DateOfDay(std::int64_t day);
// Years between two dates as resurvey tables count them: days / 365.25.
inline constexpr double kDaysPerYear = 365.25;
double YearsBetween(SurveyDate from, SurveyDate to);
// A day as a decimal year: the year and the share of it gone (2031.5 about
// the first of July).
double DecimalYear(std::int64_t day);

}  // namespace korvane
