// SPDX-License-Identifier: GPL-3.0-or-later
// LoadColumnSettingsText on any bytes: it succeeds or fails, and applies
// exactly the values an item reader finds after the two labels, rounded,
// in file order, up to the first failure. Applying refuses what the
// window's scroll bars refuse, which must end the load there.
#include <stdexcept>
#include <utility>
#include <vector>

#include "file_text.h"
#include "fuzz_input.h"
#include "item_reader.h"
#include "settings_file.h"

using namespace korvane;

namespace {

using Applied = std::vector<std::pair<int, int>>;

bool Refused(int value) { return value < 0 || value > 80; }

// What the file holds, read item by item on its own: the labelled values
// and whether the whole file reads without a failure.
std::pair<bool, Applied> Expected(TextView contents)
{
    Applied values;
    try {
        ItemReader reader(contents);
        while (!reader.AtEnd()) {
            const Text item = reader.ReadItem();
            const int index = item == u"[ TextCol_1 ]" ? 1 : item == u"[ TextCol_2 ]" ? 2 : 0;
            if (index == 0)
                continue;
            const int value = RoundHalfEven16(ParseLeadingNumber(reader.ReadItem()));
            if (Refused(value))
                return {false, values};
            values.emplace_back(index, value);
        }
    } catch (const ConversionError&) {
        return {false, values};
    }
    return {true, values};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Text contents = DecodeFileText(std::string_view(reinterpret_cast<const char*>(data), size));
    Applied applied;
    const bool loaded = LoadColumnSettingsText(contents, [&](int index, std::int16_t value) {
        if (Refused(value))
            throw std::out_of_range("column end refused");
        applied.emplace_back(index, value);
    });
    const auto [expectedLoaded, expectedValues] = Expected(contents);
    FUZZ_CHECK(loaded == expectedLoaded);
    FUZZ_CHECK(applied == expectedValues);
    return 0;
}
