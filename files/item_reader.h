// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a file's contents item by item, the way the settings file is
// written: a quoted item runs to its closing quote, any other item to the
// next comma or line end.
#pragma once

#include "text.h"

namespace korvane {

class ItemReader {
public:
    explicit ItemReader(TextView contents) : contents_(contents) {}

    // True once every character has been consumed; blanks left at the very
    // end count as consumed.
    bool AtEnd() const;
    // The next item; reading at the end is a ConversionError, as is any read
    // past the data of the file.
    Text ReadItem();

private:
    void SkipBlanks();
    // Consumes up to and including the next comma or line end.
    void SkipPastSeparator();

    TextView contents_;
    std::size_t at_ = 0;
};

}  // namespace korvane
