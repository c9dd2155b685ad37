// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the 8-bit bytes of a report or settings file into Text: UTF-8 when
// the bytes are valid UTF-8 (a leading byte-order mark dropped), otherwise
// Windows-1252, byte by byte.
#pragma once

#include <string>
#include <string_view>

#include "text.h"

namespace korvane {

enum class FileEncoding { Utf8, Windows1252 };

// Decodes a file chunk by chunk in the given encoding. A sequence cut by a
// chunk's end is completed by the next chunk. In UTF-8, bytes that are not
// UTF-8 raise NotUtf8, from Decode or, for a sequence left unfinished at the
// end of the file, from Finish.
class FileTextDecoder {
public:
    struct NotUtf8 {};

    explicit FileTextDecoder(FileEncoding encoding) : encoding_(encoding) {}
    // Appends the decoded characters of `chunk` to `out`.
    void Decode(std::string_view chunk, Text& out);
    void Finish() const;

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
