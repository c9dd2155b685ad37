// SPDX-License-Identifier: GPL-3.0-or-later
// The ASCII path against the general path on any ASCII report and column
// ends: the same table byte for byte, the same "no valid data", and only a
// report with a NUL byte left to the general path.
#include "fuzz_input.h"
#include "general_path.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const auto end1 = static_cast<std::int16_t>(data[0] % 40);
    const auto end2 = static_cast<std::int16_t>(end1 + 1 + data[1] % 40);
    const bool volume = data[2] & 1, csv = data[2] & 2;
    // Fed in short chunks, lines split between them; or whole, lines found
    // 64 bytes at a time across many blocks.
    const std::size_t chunk = (data[2] >> 2) < 32 ? 1 + (data[2] >> 2) : size;
    std::string report;
    for (std::size_t i = 3; i < size; ++i)
        report.push_back(static_cast<char>(data[i] & 0x7F));
    const AsciiReportCut cut{end1, end2, csv ? ExportFormat::Csv : ExportFormat::Tsv, volume,
                             kMaxIntervalLineLength, 3};
    const auto [result, text] = AsciiPathTable(report, cut, chunk);
    if (report.find('\0') != std::string::npos) {
        FUZZ_CHECK(result == AsciiReportResult::NotForThisPath);
        return 0;
    }
    const auto general = GeneralPathTable(report, cut);
    if (!general) {
        FUZZ_CHECK(result == AsciiReportResult::NoValidData);
        return 0;
    }
    FUZZ_CHECK(result == AsciiReportResult::Written);
    FUZZ_CHECK(text == *general);
    return 0;
}
