// SPDX-License-Identifier: GPL-3.0-or-later
// The survey facts asked for a report (its datum and the way its depths
// run, its units, its decimal sign), and the units the calculation window
// writes its tables in.
#pragma once

#include <QString>

#include <optional>

#include "header_facts.h"
#include "survey_facts.h"
#include "user_dialogs.h"

namespace korvane {

// The fields' labels, which tests answer by.
struct SurveyFactsLabels {
    static QString Datum();
    static QString Direction();
    static QString DatumName();
    static QString LengthUnit();
    static QString VolumeUnit();
    static QString Numbers();
    // The Numbers choice that reads decimal commas.
    static QString DecimalComma();
    // Units…: at most how many decimals converted volumes, mean areas and rates take.
    static QString VolumeDecimals();
};

// Starts from `given`; where `keptOrGiven` is false (nothing was ever said
// for this report), the units its header names are filled in and said so
// beneath `heading`, for the user to accept. A datum that is no number is
// told and asked again. Nothing when the user cancels.
std::optional<SurveyFacts> AskSurveyFacts(UserDialogs& dialogs, const QString& heading, const SurveyFacts& given,
                                          bool keptOrGiven, const HeaderFacts& offered);

// Each unit as the report's own or one of the list's.
std::optional<OutputUnits> AskOutputUnits(UserDialogs& dialogs, const OutputUnits& given);

// The facts in a few words, for a PDF report: "Datum 100 (NAVD88), depths
// rise upwards; m, m³".
QString SurveyFactsText(const SurveyFacts& facts);

}  // namespace korvane
