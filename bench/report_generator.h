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

inline std::string GenerateReport(std::size_t lines)
{
    std::string report = "VOLUME REPORT - generated\r\n  From      To            Cut        Fill\r\n";
    report.reserve(lines * 49 + 200);
    char line[128];
    for (std::size_t i = 0; i < lines; ++i) {
        const double from = -1000.0 + 0.25 * static_cast<double>(i);
        const int n = std::snprintf(line, sizeof line, "  %10.3f > %10.3f%11.1f%11.1f\r\n", from, from + 0.25,
                                    static_cast<double>(i % 997) / 10.0, static_cast<double>(i % 89) / 10.0);
        report.append(line, static_cast<std::size_t>(n));
    }
    report += "TOTAL\r\n";
    return report;
}

}  // namespace korvane::bench
