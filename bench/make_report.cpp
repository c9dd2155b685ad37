// SPDX-License-Identifier: GPL-3.0-or-later
// korvane-make-report LINES FILE [START WIDTH CUT_SCALE]: writes a generated
// report for benchmarks; its intervals start at START (-1000), are WIDTH
// wide (0.25), and their cut volumes are multiplied by CUT_SCALE (1).
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "report_generator.h"

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 6) {
        std::fputs("Usage: korvane-make-report LINES FILE [START WIDTH CUT_SCALE]\n", stderr);
        return 2;
    }
    korvane::bench::ReportShape shape;
    if (argc == 6)
        shape = {std::strtod(argv[3], nullptr), std::strtod(argv[4], nullptr), std::strtod(argv[5], nullptr)};
    const std::string report = korvane::bench::GenerateReport(std::strtoull(argv[1], nullptr, 10), shape);
    std::ofstream(argv[2], std::ios::binary).write(report.data(), static_cast<std::streamsize>(report.size()));
    return 0;
}
