// SPDX-License-Identifier: GPL-3.0-or-later
// How often Suggest finds the columns of report layouts made at random:
// right- or left-aligned numbers of one to three decimals, several widths,
// an indent, the '>' alone or touching either depth, a unit or a word after
// the fill volume, headings (one with a '>') among the data, 12 to 2,500
// lines, and now and then a value wider than the others only late in the
// file. A suggestion is right when it cuts every data line into the same
// four fields as the layout's own ends; wrong otherwise.
//   suggest-layouts [LAYOUTS [SEED]]
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "column_suggestion.h"
#include "line_cut.h"

using namespace korvane;

namespace {

struct Layout {
    std::vector<Text> lines;  // data and headings
    std::vector<std::size_t> data;  // which lines are data
    int end1 = 0, end2 = 0;
    std::string description;
};

Text ToText(const std::string& s) { return Text(s.begin(), s.end()); }

std::string Aligned(const std::string& value, std::size_t width, bool right)
{
    const std::string pad(width > value.size() ? width - value.size() : 0, ' ');
    return right ? pad + value : value + pad;
}

std::string Number(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

Layout MakeLayout(std::mt19937& random)
{
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const int count = std::array{12, 40, 150, 700, 2500}[static_cast<std::size_t>(pick(0, 4))];
    const int depthDecimals = pick(1, 3), volumeDecimals = pick(1, 3);
    const bool right = pick(0, 3) != 0;
    const int separator = pick(0, 2);  // 0: " > ", 1: touching the initial depth, 2: touching the end depth
    const int indent = pick(0, 6);
    const int trailing = pick(0, 3);  // 0, 1: nothing; 2: a unit; 3: a word
    const bool late = count > 100 && pick(0, 1) == 1;
    const double start = -pick(1, 60) - pick(0, 999) / 1000.0;
    const double step = std::array{0.25, 0.1, 0.5, 1.0}[static_cast<std::size_t>(pick(0, 3))];

    struct Row {
        std::string from, to, cut, fill;
    };
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i) {
        const double cut = std::uniform_real_distribution<double>(0, pick(0, 1) ? 99 : 2500)(random);
        const double fill = std::uniform_real_distribution<double>(0, 300)(random);
        rows.push_back({Number(start + i * step, depthDecimals), Number(start + (i + 1) * step, depthDecimals),
                        Number(cut, volumeDecimals), Number(fill, volumeDecimals)});
    }
    if (late)
        rows[static_cast<std::size_t>(pick(101, count - 1))].cut = Number(123456.0 + pick(0, 999), volumeDecimals);
    std::size_t depthWidth = 0, cutWidth = 0, fillWidth = 0;
    for (const Row& r : rows) {
        depthWidth = std::max({depthWidth, r.from.size(), r.to.size()});
        cutWidth = std::max(cutWidth, r.cut.size());
        fillWidth = std::max(fillWidth, r.fill.size());
    }
    depthWidth += static_cast<std::size_t>(pick(0, 4));
    cutWidth += static_cast<std::size_t>(pick(1, 8));
    fillWidth += static_cast<std::size_t>(pick(1, 8));

    Layout layout;
    const std::string margin(static_cast<std::size_t>(indent), ' ');
    const char* const words[] = {"", "", " m3", "  checked"};
    for (const Row& r : rows) {
        std::string line = margin;
        if (separator == 0)
            line += Aligned(r.from, depthWidth, right) + " > " + Aligned(r.to, depthWidth, right);
        else if (separator == 1)
            line += Aligned(r.from + ">", depthWidth + 1, right) + " " + Aligned(r.to, depthWidth, right);
        else
            line += Aligned(r.from, depthWidth, right) + " " + Aligned(">" + r.to, depthWidth + 1, right);
        layout.end1 = static_cast<int>(line.size());
        line += " " + Aligned(r.cut, cutWidth, right);
        layout.end2 = static_cast<int>(line.size());
        line += " " + Aligned(r.fill, fillWidth, right) + words[trailing];
        layout.lines.push_back(ToText(line));
    }
    for (std::size_t i = 0; i < layout.lines.size(); ++i)
        layout.data.push_back(i);
    // Headings before the data and one among it, with a '>' in it.
    const std::vector<Text> headings = {u"EARTHWORKS VOLUME REPORT", u"", ToText(margin + "From > To     Cut    Fill"),
                                        u"--------------------------------"};
    layout.lines.insert(layout.lines.begin(), headings.begin(), headings.end());
    for (std::size_t& i : layout.data)
        i += headings.size();
    const std::size_t among = headings.size() + layout.data.size() / 2;
    layout.lines.insert(layout.lines.begin() + static_cast<std::ptrdiff_t>(among), ToText(margin + "Page 2 > continued"));
    for (std::size_t& i : layout.data)
        if (i >= among)
            ++i;
    layout.lines.push_back(u"TOTAL");

    char description[200];
    std::snprintf(description, sizeof description,
                  "%d lines, %s, separator %d, indent %d, decimals %d/%d, trailing %d%s, ends %d %d", count,
                  right ? "right" : "left", separator, indent, depthDecimals, volumeDecimals, trailing,
                  late ? ", late wide value" : "", layout.end1, layout.end2);
    layout.description = description;
    return layout;
}

}  // namespace

int main(int argc, char** argv)
{
    const int layouts = argc > 1 ? std::atoi(argv[1]) : 60;
    std::mt19937 random(argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 20261224u);
    int right = 0, refused = 0, wrong = 0;
    for (int n = 0; n < layouts; ++n) {
        const Layout layout = MakeLayout(random);
        const auto outcome = SuggestColumnEnds(std::vector<TextView>(layout.lines.begin(), layout.lines.end()));
        const auto* suggestion = std::get_if<ColumnSuggestion>(&outcome);
        if (!suggestion) {
            ++refused;
            std::printf("refused: %s\n", layout.description.c_str());
            continue;
        }
        const auto cut = [](TextView line, int end1, int end2) {
            return CutReportLine(line, static_cast<std::int16_t>(end1), static_cast<std::int16_t>(end2));
        };
        bool same = true;
        for (const std::size_t i : layout.data)
            same = same && cut(layout.lines[i], suggestion->end1, suggestion->end2)
                               == cut(layout.lines[i], layout.end1, layout.end2);
        if (same) {
            ++right;
        } else {
            ++wrong;
            std::printf("wrong (%d %d, confidence %.2f): %s\n", suggestion->end1, suggestion->end2,
                        suggestion->confidence, layout.description.c_str());
        }
    }
    std::printf("%d layouts: %d right, %d refused, %d wrong\n", layouts, right, refused, wrong);
    return wrong == 0 ? 0 : 1;
}
