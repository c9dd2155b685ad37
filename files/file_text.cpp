// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_text.h"

#include <algorithm>
#include <array>
#include <utf8.h>

namespace korvane {

namespace {

// Converts between the raw bytes of a file and UTF-16 text. Decoding keeps state from call to
// call: tail_ holds bytes that cannot be judged yet, either a possible byte-order mark or a cut
// sequence, and atStart_ stays set until the mark is settled. Chunks go to Decode in file order,
// then Finish rejects a leftover tail. DecodeFileText runs that sequence as UTF-8 and starts over
// as Windows-1252 on NotUtf8, while writing goes through AppendFileText and gives UTF-8 only.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The code points of the bytes 0x80 to 0x9F in Windows-1252; the five bytes
// the code page leaves undefined keep their own value.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsAscii(std::string_view bytes)
{
    unsigned char seen = 0;  // no early exit, so the loop vectorises
    for (const char c : bytes)
        seen |= static_cast<unsigned char>(c);
    return (seen & 0x80) == 0;
}

// How many bytes at the end of `bytes` start a UTF-8 sequence that the
// bytes do not complete.
std::size_t IncompleteTail(std::string_view bytes)
{
    // Three bytes are enough: the longest sequence has four, so a cut one leaves at most three.
    const std::size_t lookBack = std::min<std::size_t>(3, bytes.size());
    for (std::size_t back = 1; back <= lookBack; ++back) {
        const auto lead = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((lead & 0xC0) == 0x80)
            continue;  // a continuation byte: look further back
        // For a chunk ending in E2 82, the lead E2 is found at back 2 and needs 3 bytes, so 2 are
        // held back. With E2 82 AC, 3 > 3 is false and nothing is.
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    // Stray continuation bytes are not held back, so the converter sees them and rejects them.
    return 0;
}

}  // namespace

void FileTextDecoder::Decode(std::string_view chunk, Text& out)
{
    if (encoding_ == FileEncoding::Windows1252) {
        for (const char c : chunk) {
            const auto byte = static_cast<unsigned char>(c);
            // Byte 0x93 takes entry 0x13 of the table, U+201C; bytes outside 0x80 to 0x9F equal
            // their code point.
            out.push_back(byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : char16_t(byte));
        }
        return;
    }
    std::string joined;
    if (!tail_.empty()) {
        // `chunk` becomes a view of `joined`, which therefore has to live until the end of the
        // call.
        joined = tail_ + std::string(chunk);
        chunk = joined;
    }
    if (atStart_ && chunk.size() >= kByteOrderMark.size()) {
        if (chunk.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            chunk.remove_prefix(kByteOrderMark.size());
        atStart_ = false;
    } else if (atStart_ && kByteOrderMark.substr(0, chunk.size()) == chunk) {
        tail_ = std::string(chunk);  // too short yet to tell
        return;
    }
    atStart_ = false;
    const std::size_t tail = IncompleteTail(chunk);
    const auto complete = chunk.substr(0, chunk.size() - tail);
    if (IsAscii(complete)) {
        const std::size_t at = out.size();
        out.resize(at + complete.size());
        std::copy(complete.begin(), complete.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
        try {
            // Characters before the bad sequence may already be in `out` when this throws, so
            // DecodeFileText clears its text before the second try.
            utf8::utf8to16(complete.begin(), complete.end(), std::back_inserter(out));
        } catch (const utf8::exception&) {
            throw NotUtf8{};
        }
    }
    tail_ = std::string(chunk.substr(chunk.size() - tail));
}

void FileTextDecoder::Finish() const
{
    if (encoding_ == FileEncoding::Utf8 && !tail_.empty())
        throw NotUtf8{};
}

Text DecodeFileText(std::string_view bytes)
{
    Text text;
    // Neither encoding gives more UTF-16 units than bytes: four UTF-8 bytes make two units at
    // most.
    text.reserve(bytes.size());
    try {
        FileTextDecoder utf8(FileEncoding::Utf8);
        utf8.Decode(bytes, text);
        utf8.Finish();
    } catch (const FileTextDecoder::NotUtf8&) {
        text.clear();
        FileTextDecoder(FileEncoding::Windows1252).Decode(bytes, text);
    }
    return text;
}

void AppendFileText(std::string& bytes, TextView text)
{
    // Report texts are mostly ASCII: narrow the leading ASCII run in place.
    const std::size_t at = bytes.size();
    // Makes room for one byte per unit; the resize after the loop drops what the ASCII run did not
    // fill.
    bytes.resize(at + text.size());
    char* const out = bytes.data() + at;
    std::size_t i = 0;
    for (; i < text.size() && text[i] < 0x80; ++i)
        out[i] = static_cast<char>(text[i]);
    bytes.resize(at + i);
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            bytes.push_back(static_cast<char>(c));
            continue;
        }
        // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, and ++i steps over its
        // second half.
        char32_t code = c;
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            code = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            code = 0xFFFD;
        utf8::append(code, std::back_inserter(bytes));
    }
}

std::string EncodeFileText(TextView text)
{
    std::string bytes;
    bytes.reserve(text.size());
    AppendFileText(bytes, text);
    return bytes;
}

}  // namespace korvane
