// SPDX-License-Identifier: GPL-3.0-or-later
#include "survey_date.h"

#include <cstdio>

namespace korvane {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A century is a leap year only when 400 divides it: 1900 is none, 2000 is one.
bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

bool WrittenAsSurveyDate(TextView text)
{
    // The length is tested first, so no index below runs past the text.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return false;
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!IsDigit(text[i]))
            return false;
    return true;
}

std::string DateMistake(TextView text)
{
    return WrittenAsSurveyDate(text) ? " is written YYYY-MM-DD but is no day of the calendar"
                                     : " is not a date written YYYY-MM-DD";
}

std::optional<SurveyDate> ParseSurveyDate(TextView text)
{
    if (!WrittenAsSurveyDate(text))
        return std::nullopt;
    // Reads digits without testing them; the form check above has to come first.
    const auto number = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i)
            value = value * 10 + (text[i] - u'0');
        return value;
    };
    const SurveyDate date{number(0, 4), number(5, 2), number(8, 2)};
    // February stands at 29 here, and the leap test below takes that day from common years. The
    // month is tested before it indexes the list.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > kDays[date.month - 1])
        return std::nullopt;
    if (date.month == 2 && date.day == 29 && !IsLeap(date.year))
        return std::nullopt;
    return date;
}

Text DateText(SurveyDate date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    // Ten characters are the whole text for years 0 to 9999.
    return Text(text, text + 10);
}

// Howard Hinnant's days-from-civil and civil-from-days.
std::int64_t DayNumber(SurveyDate date)
{
    // Years begin in March here, so the leap day is the last of its year: 2024-02-29 counts to
    // 2023.
    const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    // Division cuts towards zero; taking 399 off first rounds negative years down, so that year -1
    // falls in era -1.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (date.month + 9) % 12;
    // The days before month mp, counted from March: 31 for April (mp 1), 61 for May (mp 2).
    const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

SurveyDate DateOfDay(std::int64_t day)
{
    const std::int64_t z = day + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last day of an era, 146096, becomes
    // 145999 and gives year 399, not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Months 10 and 11 from March are January and February, which belong to the next calendar
    // year.
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return {y, m, d};
}

double YearsBetween(SurveyDate from, SurveyDate to)
{
    // Negative where `to` is the earlier date. 2020-01-01 to 2024-01-01 is 1461 days, so exactly
    // 4.
    return static_cast<double>(DayNumber(to) - DayNumber(from)) / kDaysPerYear;
}

double DecimalYear(std::int64_t day)
{
    const SurveyDate date = DateOfDay(day);
    const std::int64_t start = DayNumber({date.year, 1, 1});
    const double length = IsLeap(date.year) ? 366.0 : 365.0;
    return date.year + static_cast<double>(day - start) / length;
}

}  // namespace korvane
