// SPDX-License-Identifier: GPL-3.0-or-later
#include "item_reader.h"

namespace korvane {

namespace {

// Walks a text with a single cursor, at_, and takes one item per ReadItem call. ReadItem skips
// leading blanks, copies the quoted part or the run up to a comma or line end, and leaves at_
// behind the separator, where the next item starts. Callers ask AtEnd first, because a read with
// only blanks left throws.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }

}  // namespace

void ItemReader::SkipBlanks()
{
    while (at_ < contents_.size() && IsBlank(contents_[at_]))
        ++at_;
}

bool ItemReader::AtEnd() const
{
    for (std::size_t i = at_; i < contents_.size(); ++i)
        if (!IsBlank(contents_[i]))
            return false;
    return true;
}

void ItemReader::SkipPastSeparator()
{
    while (at_ < contents_.size() && contents_[at_] != u',' && !IsLineEnd(contents_[at_]))
        ++at_;
    if (at_ >= contents_.size())
        return;
    const char16_t separator = contents_[at_++];
    // CR LF is one separator; stopping between the two would yield an extra empty item.
    if (separator == u'\r' && at_ < contents_.size() && contents_[at_] == u'\n')
        ++at_;
}

Text ItemReader::ReadItem()
{
    if (AtEnd())
        throw ConversionError("read past the end of the file");
    SkipBlanks();
    const TextView rest = contents_.substr(at_);
    if (!rest.empty() && rest.front() == u'"') {
        // Without a closing quote the item ends at the line end.
        const auto close = rest.find_first_of(u"\"\r\n", 1);
        // For "ab", the closing quote is at 3, so length is 2 and at_ moves 3, onto that quote.
        const auto length = (close == TextView::npos ? rest.size() : close) - 1;
        Text item(rest.substr(1, length));
        at_ += 1 + length;
        if (at_ < contents_.size() && contents_[at_] == u'"')
            ++at_;
        // Anything between the closing quote and the separator is dropped.
        SkipPastSeparator();
        return item;
    }
    const auto end = std::min(rest.find_first_of(u",\r\n"), rest.size());
    TextView item = rest.substr(0, end);
    while (!item.empty() && IsBlank(item.back()))
        item.remove_suffix(1);
    at_ += end;
    SkipPastSeparator();
    return Text(item);
}

}  // namespace korvane
