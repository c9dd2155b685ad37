// SPDX-License-Identifier: GPL-3.0-or-later
#include "header_facts.h"

#include <algorithm>

namespace korvane {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsWordChar(char16_t c)
{
    // The hyphen keeps "acre-ft" whole, and "³" keeps "m³" whole. Brackets, dots and slashes
    // split, so "Cut (m3)" gives "Cut" and "m3".
    return IsDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'³' || c == u'-';
}

// Shifts ASCII capitals only; every other character, "³" included, passes unchanged.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

Text Lowered(TextView text)
{
    Text lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return lower;
}

// The words of a line: runs of letters, digits, "³" and "-".
std::vector<TextView> WordsOf(TextView line)
{
    // The words are views into the line's own text, so they last no longer than it does.
    std::vector<TextView> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && !IsWordChar(line[i]))
            ++i;
        const std::size_t from = i;
        while (i < line.size() && IsWordChar(line[i]))
            ++i;
        // Equal only where separators ran to the end of the line, so no empty word is kept.
        if (i > from)
            words.push_back(line.substr(from, i - from));
    }
    return words;
}

// The volume unit a word (with the word after it, for "cu yd") names.
std::optional<VolumeUnit> VolumeUnitOfWords(TextView word, TextView next)
{
    // Mm3 and ML are told from mm3 and ml by their capitals.
    if (word == u"Mm3" || word == u"Mm³")
        return VolumeUnit::MillionCubicMetres;
    if (word == u"ML")
        return VolumeUnit::Megalitre;
    // Lowered only after the case-sensitive tests above: "mm3" and "ml" match nothing below and
    // name no unit.
    const Text w = Lowered(word);
    if (w == u"m3" || w == u"m³")
        return VolumeUnit::CubicMetre;
    // "cu yd" is recognised at "cu"; the "yd" after it, tried as a word of its own, names nothing.
    if (w == u"yd3" || w == u"yd³" || (w == u"cu" && Lowered(next) == u"yd"))
        return VolumeUnit::CubicYard;
    if (w == u"ft3" || w == u"ft³" || (w == u"cu" && Lowered(next) == u"ft"))
        return VolumeUnit::CubicFoot;
    if (w == u"acre-ft" || w == u"acre-feet" || w == u"af" || w == u"ac-ft")
        return VolumeUnit::AcreFoot;
    return std::nullopt;
}

// Gathers the one fact of a kind; a second, different one spoils it.
template <typename Fact>
struct OneOfAKind {
    std::optional<FoundFact<Fact>> found;
    bool spoiled = false;
    void Saw(Fact fact, TextView line)
    {
        // The first fact stays in place and spoiling is never undone, so m3, yd3, m3 still ends as
        // nothing. Repeats of the same fact keep the first line.
        if (found && !(found->fact == fact))
            spoiled = true;
        else if (!found)
            found = FoundFact<Fact>{fact, Text(TrimSpaces(line))};
    }
    std::optional<FoundFact<Fact>> Result() const { return spoiled ? std::nullopt : found; }
};

// A length unit named in brackets, as the lowered header writes it.
struct LengthMark {
    const char16_t* mark;
    LengthUnit unit;
};
// Marks are in lower case because they are sought in a lowered line. The closing bracket is part
// of each, so "(m)" is not found in "(m3)", nor "(ft)" in "(ftus)".
constexpr LengthMark kLengthMarks[] = {
    {u"(m)", LengthUnit::Metre},
    {u"[m]", LengthUnit::Metre},
    {u"(ft)", LengthUnit::Foot},
    {u"[ft]", LengthUnit::Foot},
    {u"(ftus)", LengthUnit::UsSurveyFoot},
    {u"[ftus]", LengthUnit::UsSurveyFoot},
    {u"(us ft)", LengthUnit::UsSurveyFoot},
    {u"[us ft]", LengthUnit::UsSurveyFoot},
};

}  // namespace

std::vector<TextView> HeaderLines(TextView head)
{
    std::vector<TextView> lines;
    for (std::size_t from = 0; from < head.size();) {
        // Without a further line end the search gives npos, cut back to the head's size; the step
        // past it then ends the loop.
        const std::size_t end = std::min(head.find_first_of(u"\r\n", from), head.size());
        lines.push_back(head.substr(from, end - from));
        // CR LF counts as one end: "a\r\n\r\nb" gives "a", an empty line and "b".
        from = end + (end + 1 < head.size() && head[end] == u'\r' && head[end + 1] == u'\n' ? 2 : 1);
    }
    return lines;
}

HeaderFacts FindHeaderFacts(const std::vector<TextView>& lines)
{
    OneOfAKind<LengthUnit> length;
    OneOfAKind<VolumeUnit> volume;
    OneOfAKind<SurveyDate> date;
    for (const TextView line : lines) {
        if (line.find(u'>') != TextView::npos)
            continue;
        const std::vector<TextView> words = WordsOf(line);
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (const auto unit = VolumeUnitOfWords(words[i], i + 1 < words.size() ? words[i + 1] : TextView()))
                volume.Saw(*unit, line);
            if (const auto day = ParseSurveyDate(words[i]))
                date.Saw(*day, line);
        }
        const Text lower = Lowered(line);
        // Every mark is tried, so a line holding both "(m)" and "(ft)" leaves the length unit
        // unset.
        for (const LengthMark& mark : kLengthMarks)
            if (lower.find(mark.mark) != Text::npos)
                length.Saw(mark.unit, line);
    }
    return {length.Result(), volume.Result(), date.Result()};
}

}  // namespace korvane
