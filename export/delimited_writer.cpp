// SPDX-License-Identifier: GPL-3.0-or-later
#include "delimited_writer.h"

#include "file_text.h"
#include "field_rule.h"

#include <stdexcept>

namespace korvane {

// Fields pass through WriteField, whose marks and runs gather in one fixed buffer that goes to the
// sink once the next piece lacks room. A refused block sets `failed_` and writing goes on, so
// Finish is where a caller learns of it. Finish must come last, as nothing else hands over the
// final, partly filled block.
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
    WriteField(field, comma_, [this](char mark) { PutByte(mark); }, [this](TextView run) { Put(run); });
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
    // A field longer than the whole buffer fails this test even after a flush and goes through
    // EncodeFileText and PutByte, which flushes as it fills.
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
    // The sink is called before `failed_` is read, so later blocks are still offered and one
    // failure sticks.
    if (used_ > 0)
        failed_ = !sink_(std::string_view(buffer_.data(), used_)) || failed_;
    used_ = 0;
}

}  // namespace korvane
