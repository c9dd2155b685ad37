// SPDX-License-Identifier: GPL-3.0-or-later
// The 8-bit decoder and the report reader on any bytes: the text is read or
// refused with a file error, and what is kept is interval lines, each
// ended by CR LF.
#include "file_bytes.h"
#include "file_text.h"
#include "fuzz_input.h"
#include "report_reader.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Text decoded = DecodeFileText(bytes);
    FUZZ_CHECK(decoded.size() <= size);
    FUZZ_CHECK(EncodeFileText(decoded).size() <= 3 * decoded.size());

    Text kept;
    try {
        kept = ReadReportBytes(bytes);
    } catch (const FileError&) {
        return 0;
    }
    const TextView view(kept);
    for (std::size_t from = 0; from < view.size();) {
        const std::size_t end = view.find(u"\r\n", from);
        FUZZ_CHECK(end != TextView::npos);
        const TextView line = view.substr(from, end - from);
        FUZZ_CHECK(line.find(u'>') != TextView::npos);
        FUZZ_CHECK(line.find_first_of(u"\r\n") == TextView::npos);
        FUZZ_CHECK(line.size() <= kMaxIntervalLineLength);
        from = end + 2;
    }
    return 0;
}
