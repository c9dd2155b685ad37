// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a report file and keeps its interval lines: every line that
// contains ">", whole (leading blanks, commas and quotes included), each
// followed by CR LF. This is the text the report box holds.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "header_facts.h"
#include "text.h"

namespace korvane {

// No volume report has interval lines this long; the report box could not
// show one in reasonable time.
inline constexpr std::size_t kMaxIntervalLineLength = 65536;

// Gathers the kept lines from text given piece by piece. A line ends at
// CR LF, at LF or at a lone CR; a last line without a line end still
// counts; a text that ends with a line end has no extra empty line. An
// interval line longer than kMaxIntervalLineLength is a FileError; a
// longer line without '>' is dropped like any other.
class IntervalLineKeeper {
public:
    void Feed(TextView piece);
    Text Finish();

private:
    void EndLine(TextView line, bool interval);
    void Pend(TextView start, bool interval);

    Text kept_;
    Text pending_;        // the start of a line that the next piece goes on with
    bool pendingTooLong_ = false;  // that line is past the longest kept, so its start was dropped
    bool pendingIsInterval_ = false;  // the pending start holds a '>'
    bool afterCr_ = false;  // a CR ended the last line; an LF next belongs to it
};

// Both throw FileError with the reason when the file cannot be read or is
// no text: it holds NUL bytes, or an interval line too long.
// `progress`, when given, is told the share of the file read so far.
Text ReadReportBytes(std::string_view bytes);
Text ReadReportFile(const std::filesystem::path& path, const std::function<void(double read)>& progress = {});

// The start of a report file, as text, for the facts its header gives: the
// whole lines within its first `bytes` bytes, decoded as the report is. Throws FileError as ReadReportFile does.
Text ReadReportHead(const std::filesystem::path& path, std::size_t bytes = std::size_t(1) << 16);

// The facts the header at the start of a report file offers (FindHeaderFacts),
// its lines ended as a report file may end them (HeaderLines).
HeaderFacts ReportHeaderFacts(const std::filesystem::path& path);

}  // namespace korvane
