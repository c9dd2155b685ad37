// SPDX-License-Identifier: GPL-3.0-or-later
// ExtractRecords on any text and any column ends: a record for every line
// that ends with CR LF and for a last line without one, every field a
// trimmed piece of its own line, and no exception but the refusal of a
// negative end.
#include <algorithm>

#include "depth_records.h"
#include "fuzz_input.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const auto end1 = static_cast<std::int16_t>(data[0] | data[1] << 8);
    const auto end2 = static_cast<std::int16_t>(data[2] | data[3] << 8);
    const Text text = WidenedBytes(data + 4, size - 4);

    DepthRecords table;
    ExtractResult result;
    try {
        result = ExtractRecords(table, text, end1, end2);
    } catch (const ConversionError&) {
        FUZZ_CHECK(end1 < 0 && end1 < end2);
        return 0;
    }
    if (result == ExtractResult::ColumnsOutOfOrder) {
        FUZZ_CHECK(end1 >= end2 && !table.Exists());
        return 0;
    }
    std::size_t lines = 0, rest = 0;
    for (std::size_t at = 0; (at = text.find(u"\r\n", at)) != Text::npos; at += 2, rest = at)
        ++lines;
    if (rest < text.size())
        ++lines;
    FUZZ_CHECK(table.UpperBound() == lines);

    const TextView all(text);
    std::size_t from = 0;
    for (std::size_t i = 1; i <= lines; ++i) {
        const std::size_t end = std::min(all.find(u"\r\n", from), all.size());
        const TextView line = all.substr(from, end - from);
        const DepthRecord record = table[i];
        for (const FieldText& kept : {record.InitialDepth, record.EndDepth, record.CutVolume, record.FillVolume}) {
            const Text field = kept.ToText();
            FUZZ_CHECK(field.empty() || line.find(field) != TextView::npos);
            FUZZ_CHECK(field.empty() || (field.front() != u' ' && field.back() != u' '));
        }
        FUZZ_CHECK(record.InitialDepth.ToText().find(u' ') == TextView::npos);
        FUZZ_CHECK(record.EndDepth.ToText().find(u' ') == TextView::npos);
        from = end + 2;
    }
    return 0;
}
