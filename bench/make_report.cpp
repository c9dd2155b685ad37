// SPDX-License-Identifier: GPL-3.0-or-later
// korvane-make-report LINES FILE: writes a generated report for benchmarks.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "report_generator.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("Usage: korvane-make-report LINES FILE\n", stderr);
        return 2;
    }
    const std::string report = korvane::bench::GenerateReport(std::strtoull(argv[1], nullptr, 10));
    std::ofstream(argv[2], std::ios::binary).write(report.data(), static_cast<std::streamsize>(report.size()));
    return 0;
}
