// Turns the 8-bit bytes of a report or settings file into Text: UTF-8 when
// the bytes are valid UTF-8 (a leading byte-order mark dropped), otherwise
// Windows-1252, byte by byte.
#pragma once

#include <string>
#include <string_view>

#include "text.h"

namespace korvane {

enum class FileEncoding { Utf8, Windows1252 };

// Decides the encoding from a file given chunk by chunk.
class FileEncodingProbe {
public:
    void Feed(std::string_view chunk);
    FileEncoding Result() const;

private:
    std::string tail_;  // an incomplete UTF-8 sequence at a chunk's end
    bool valid_ = true;
};

// Decodes a file chunk by chunk once its encoding is known. A sequence cut
// by a chunk's end is completed by the next chunk.
class FileTextDecoder {
public:
    explicit FileTextDecoder(FileEncoding encoding) : encoding_(encoding) {}
    // Appends the decoded characters of `chunk` to `out`.
    void Decode(std::string_view chunk, Text& out);

private:
    FileEncoding encoding_;
    std::string tail_;
    bool atStart_ = true;
};

Text DecodeFileText(std::string_view bytes);
// Text as written to files and to the terminal: UTF-8. A surrogate left
// alone by a positional cut is written as U+FFFD.
std::string EncodeFileText(TextView text);
void AppendFileText(std::string& out, TextView text);

}  // namespace korvane
