// SPDX-License-Identifier: GPL-3.0-or-later
#include "delimited_writer.h"

#include "file_text.h"
#include "spreadsheet_cells.h"

#include <stdexcept>

namespace korvane {

DelimitedWriter::DelimitedWriter(ExportFormat format, Sink sink)
    : comma_(format == ExportFormat::Csv), sink_(std::move(sink)), buffer_(kSize)
{
    if (!FactsOf(format).delimited)
        throw std::logic_error("a delimited writer for a format that is not delimited text");
}

void DelimitedWriter::Row(std::initializer_list<TextView> fields)
{
    bool first = true;
    for (const TextView field : fields) {
        Field(field, first);
        first = false;
    }
    PutByte('\n');
}

void DelimitedWriter::Field(TextView field, bool first)
{
    if (!first)
        PutByte(comma_ ? ',' : '\t');
    const auto needsQuotes = [](TextView text) {
        for (const char16_t c : text)
            if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
                return true;
        return false;
    };
    if (ReadsAsFormula(field)) {
        Text marked(1, kTextMark);
        marked.append(field);
        Field(marked, true);
        return;
    }
    if (comma_ && needsQuotes(field)) {
        Text quoted = u"\"";
        for (const char16_t c : field)
            quoted.append(c == u'"' ? 2 : 1, c);
        Put(quoted.append(1, u'"'));
    } else {
        Put(field);
    }
}

bool DelimitedWriter::Finish()
{
    FlushSome();
    return !failed_;
}

void DelimitedWriter::PutByte(char byte)
{
    if (used_ == kSize)
        FlushSome();
    buffer_[used_++] = byte;
}

void DelimitedWriter::Put(TextView field)
{
    if (kSize - used_ < field.size())
        FlushSome();
    // Report text is almost all ASCII, copied byte for byte.
    std::size_t i = 0;
    if (field.size() <= kSize - used_) {
        char* const out = buffer_.data() + used_;
        for (; i < field.size() && field[i] < 0x80; ++i)
            out[i] = static_cast<char>(field[i]);
        used_ += i;
    }
    if (i < field.size()) {
        const std::string rest = EncodeFileText(field.substr(i));
        for (const char byte : rest)
            PutByte(byte);
    }
}

void DelimitedWriter::FlushSome()
{
    if (used_ > 0)
        failed_ = !sink_(std::string_view(buffer_.data(), used_)) || failed_;
    used_ = 0;
}

}  // namespace korvane
