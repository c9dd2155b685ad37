// SPDX-License-Identifier: GPL-3.0-or-later
// The program's messages, shared by the windows and korvane-extract. Users
// and their scripts know the fixed ones by these exact words, typos and
// blanks included, so they are never reworded.
#pragma once

namespace korvane {

inline constexpr char16_t kValueTooBigMessage[] = u"Value to big: max.= ";  // followed by the maximum
inline constexpr char16_t kValueTooSmallMessage[] = u"Value too small: min.= ";  // followed by the minimum
inline constexpr char16_t kColumnsOutOfOrderMessage[] = u"Value cols NOK : Column 1 is bigger then Column 2 !";
inline constexpr char16_t kNoValidDataMessage[] = u"No valid data in Grid !";
inline constexpr char16_t kOpenErrorMessage[] = u"There is an error opening the file";
inline constexpr char16_t kNoSettingsFileMessage[] = u"No settings file !";
inline constexpr char16_t kSaveQuestion[] = u" The Settings are changed !! SAVE ?";
inline constexpr char16_t kSettingsLoadErrorMessage[] = u"There is an error in the ...\\settings.ini file ";
inline constexpr char16_t kSettingsSaveErrorMessage[] = u"There is an error saving the file !";

// For failures the fixed messages do not cover, such as running out of memory.
inline constexpr char16_t kColumnEndErrorMessage[] = u"The column end could not be set.";
inline constexpr char16_t kFillGridErrorMessage[] = u"Fill Grid could not list the records.";
inline constexpr char16_t kExportErrorMessage[] = u"The export could not be finished.";
inline constexpr char16_t kReadOffErrorMessage[] = u"The curve could not be read off.";
inline constexpr char16_t kStartUpErrorMessage[] = u"The window could not be set up completely.";
inline constexpr char16_t kNoSuggestionMessage[] =
    u"No column ends can be suggested: too few lines of the report cut into four numbers at any two positions.";
inline constexpr char16_t kNoIntervalLinesMessage[] =
    u"No column ends can be suggested: the report has no interval lines (lines that contain \">\").";

}  // namespace korvane
