// SPDX-License-Identifier: GPL-3.0-or-later
// The program's messages, shared by the windows and korvane-extract. Users
// and their scripts know the fixed ones by these exact words, typos and
// blanks included, so they are never reworded.
#pragma once

// Marks a message for the translation tools (lupdate takes it as
// QT_TR_NOOP, in the context "korvane"); the text itself stays as it is.
#define KORVANE_TEXT(text) u"" text

namespace korvane {

inline constexpr char16_t kValueTooBigMessage[] = KORVANE_TEXT("Value to big: max.= ");  // followed by the maximum
inline constexpr char16_t kValueTooSmallMessage[] = KORVANE_TEXT("Value too small: min.= ");  // followed by the minimum
inline constexpr char16_t kColumnsOutOfOrderMessage[] = KORVANE_TEXT("Value cols NOK : Column 1 is bigger then Column 2 !");
inline constexpr char16_t kNoValidDataMessage[] = KORVANE_TEXT("No valid data in Grid !");
inline constexpr char16_t kUnitsNotGivenMessage[] =
    KORVANE_TEXT("The report's units are not given, so its numbers cannot be written in other units.");
inline constexpr char16_t kOpenErrorMessage[] = KORVANE_TEXT("There is an error opening the file");
inline constexpr char16_t kNoSettingsFileMessage[] = KORVANE_TEXT("No settings file !");
inline constexpr char16_t kSaveQuestion[] = KORVANE_TEXT(" The Settings are changed !! SAVE ?");
inline constexpr char16_t kSettingsLoadErrorMessage[] = KORVANE_TEXT("There is an error in the ...\\settings.ini file ");
inline constexpr char16_t kSettingsSaveErrorMessage[] = KORVANE_TEXT("There is an error saving the file !");

// For failures the fixed messages do not cover, such as running out of memory.
inline constexpr char16_t kColumnEndErrorMessage[] = KORVANE_TEXT("The column end could not be set.");
inline constexpr char16_t kFillGridErrorMessage[] = KORVANE_TEXT("Fill Grid could not list the records.");
inline constexpr char16_t kExportErrorMessage[] = KORVANE_TEXT("The export could not be finished.");
inline constexpr char16_t kReadOffErrorMessage[] = KORVANE_TEXT("The curve could not be read off.");
inline constexpr char16_t kCapacityErrorMessage[] = KORVANE_TEXT("The capacity tables could not be made.");
inline constexpr char16_t kStartUpErrorMessage[] = KORVANE_TEXT("The window could not be set up completely.");
inline constexpr char16_t kNoOverlapMessage[] =
    KORVANE_TEXT("The two reports' depths do not overlap: there is no depth at which both have a volume to compare.");
inline constexpr char16_t kTooManyDepthsMessage[] =
    KORVANE_TEXT("The step gives more depths than a table can hold (at most 5,000,000); choose a larger step.");
inline constexpr char16_t kStepTooFineMessage[] =
    KORVANE_TEXT("The step is too fine for depths of this size: neighbouring depths would not differ within the 15 "
                 "significant digits a number holds; choose a larger step.");
inline constexpr char16_t kNoSuggestionMessage[] =
    KORVANE_TEXT("No column ends can be suggested: too few lines of the report cut into four numbers at any two positions.");
inline constexpr char16_t kNoIntervalLinesMessage[] =
    KORVANE_TEXT("No column ends can be suggested: the report has no interval lines (lines that contain \">\").");

}  // namespace korvane
