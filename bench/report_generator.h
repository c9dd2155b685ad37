// SPDX-License-Identifier: GPL-3.0-or-later
// Generated volume reports for the benchmarks: a header, then fixed-width
// interval lines of 49 bytes with CR LF, depth column ending at 25 and cut
// column at 36.
#pragma once

#include <cstdio>
#include <string>

namespace korvane::bench {

inline constexpr int kEnd1 = 25;
inline constexpr int kEnd2 = 36;

// Where the intervals start, how wide each is, and a factor on every cut
// volume: a second survey of the same basin is shifted and scaled.
struct ReportShape {
    double start = -1000.0;
    double width = 0.25;
    double cutScale = 1.0;
};

// The report handed to `write` in pieces of about a megabyte, so a large
// one need not be held whole.
template <typename Write>
void WriteReport(std::size_t lines, Write write, ReportShape shape = {})
{
    std::string piece = "VOLUME REPORT - generated\r\n  From      To            Cut        Fill\r\n";
    char line[128];
    for (std::size_t i = 0; i < lines; ++i) {
        const double from = shape.start + shape.width * static_cast<double>(i);
        const int n = std::snprintf(line, sizeof line, "  %10.3f > %10.3f%11.1f%11.1f\r\n", from, from + shape.width,
                                    shape.cutScale * static_cast<double>(i % 997) / 10.0,
                                    static_cast<double>(i % 89) / 10.0);
        piece.append(line, static_cast<std::size_t>(n));
        if (piece.size() >= (1 << 20)) {
            write(piece);
            piece.clear();
        }
    }
    piece += "TOTAL\r\n";
    write(piece);
}

inline std::string GenerateReport(std::size_t lines, ReportShape shape = {})
{
    std::string report;
    report.reserve(lines * 49 + 200);
    WriteReport(lines, [&](const std::string& piece) { report += piece; }, shape);
    return report;
}

}  // namespace korvane::bench
