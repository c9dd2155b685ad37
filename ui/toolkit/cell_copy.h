// SPDX-License-Identifier: GPL-3.0-or-later
// What copying a grid's cells puts on the clipboard, made in one pass over
// the rows so that a million rows are copied without a second copy of the
// grid: tab-separated lines, and an HTML table beside them while the copy
// is small enough for a program to take it as one. The lines are kept as
// UTF-8, a byte for most characters of a report, not two.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "grid_rows.h"

namespace korvane {

struct CopiedCells {
    QByteArray text;  // UTF-8
    QString html;  // empty for a copy too large for an HTML table
};

// A block of selected cells: data rows `top` to `bottom`, columns `left` to
// `right`, all included.
struct CellBlock {
    std::size_t top = 0, bottom = 0;
    int left = 0, right = 0;
};

class CellCopy {
public:
    // How a cell's text goes into the plain text: appended to `out`.
    using PlainText = std::function<void(std::u16string_view cell, QString& out)>;

    // The cells of `blocks`, row by row; the header row first when `header`
    // is not empty.
    CellCopy(std::shared_ptr<const GridRows> rows, std::vector<CellBlock> blocks, std::vector<std::u16string> header,
             PlainText plainText);

    // Safe to run on any thread while the rows stay as they are; `progress`
    // hears the share done now and then and may throw to stop.
    CopiedCells Make(const std::function<void(double done)>& progress = {}) const;

    // Above this many cells only the plain text is made.
    static constexpr std::size_t kMostHtmlCells = 200000;

private:
    std::shared_ptr<const GridRows> rows_;
    std::vector<CellBlock> blocks_;
    std::vector<std::u16string> header_;
    PlainText plainText_;
};

}  // namespace korvane
