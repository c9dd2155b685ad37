// LoadColumnSettings on any bytes: it succeeds or fails, never anything
// else, and applies only columns 1 and 2.
#include "file_text.h"
#include "fuzz_input.h"
#include "settings_file.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Text contents = DecodeFileText(std::string_view(reinterpret_cast<const char*>(data), size));
    int applied = 0;
    LoadColumnSettingsText(contents, [&](int index, std::int16_t value) {
        FUZZ_CHECK(index == 1 || index == 2);
        // As the window's scroll bars do, refuse what lies outside 0 to 80.
        if (value < 0 || value > 80)
            throw std::out_of_range("column end refused");
        ++applied;
    });
    FUZZ_CHECK(applied <= static_cast<int>(size));
    return 0;
}
