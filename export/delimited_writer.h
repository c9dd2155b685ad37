// SPDX-License-Identifier: GPL-3.0-or-later
// Tables as tab- or comma-separated UTF-8 text, one row a line ended by LF.
// CSV quotes a field only where it holds a comma, a quote or a line end
// (RFC 4180); TSV writes fields as they are. A field a spreadsheet would
// take for a formula gets a leading apostrophe in both. Rows go to a sink in large
// blocks, so a million rows cost no allocation each.
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "export_formats.h"
#include "text.h"

namespace korvane {

class DelimitedWriter {
public:
    // `sink` takes each block of bytes and returns false when it could not.
    using Sink = std::function<bool(std::string_view bytes)>;

    // `format` is one of the delimited ones (CSV or TSV).
    DelimitedWriter(ExportFormat format, Sink sink);

    void Row(std::initializer_list<TextView> fields);
    template <typename Fields>
    void Row(const Fields& fields)
    {
        bool first = true;
        for (const TextView field : fields) {
            Field(field, first);
            first = false;
        }
        PutByte('\n');
    }

    // Hands what is left to the sink; false when any block failed.
    bool Finish();

private:
    static constexpr std::size_t kSize = 1 << 16;

    void Field(TextView field, bool first);
    void PutByte(char byte);
    void Put(TextView field);
    void FlushSome();

    bool comma_;  // CSV; else TSV
    Sink sink_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

}  // namespace korvane
