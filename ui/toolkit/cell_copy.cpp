// SPDX-License-Identifier: GPL-3.0-or-later
#include "cell_copy.h"

#include <algorithm>

namespace korvane {

// Turns selected blocks of grid cells into plain text and, for smaller selections, an HTML table.
// The constructor orders the blocks by top row, and Make relies on that order: it measures the
// selection, writes the header, then sweeps the rows once while keeping a list of the blocks that
// reach the current row. Plain text passes through a 16-bit buffer that is converted in portions,
// while the HTML is built directly.
CellCopy::CellCopy(std::shared_ptr<const GridRows> rows, std::vector<CellBlock> blocks,
                   std::vector<std::u16string> header, PlainText plainText)
    : rows_(std::move(rows)), blocks_(std::move(blocks)), header_(std::move(header)), plainText_(std::move(plainText))
{
    std::sort(blocks_.begin(), blocks_.end(), [](const CellBlock& a, const CellBlock& b) { return a.top < b.top; });
}

namespace {

QStringView ViewOf(std::u16string_view text) { return QStringView(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

CopiedCells CellCopy::Make(const std::function<void(double done)>& progress) const
{
    constexpr std::size_t kRowsBetweenProgress = 1 << 15;
    std::size_t cells = header_.size();
    std::size_t first = 0, last = 0;  // rows [first, last) hold selected cells
    int cols = 0;
    for (const CellBlock& block : blocks_) {
        // Both bounds are inclusive, hence the + 1: rows 2 to 4 by columns 1 to 3 add 9.
        // Overlapping blocks count a shared cell more than once, so the total can exceed the cells
        // written.
        cells += (block.bottom - block.top + 1) * static_cast<std::size_t>(block.right - block.left + 1);
        // Equal bounds mean no block has been seen yet, so the first block's top replaces the
        // initial 0. A lone block of rows 5 to 7 gives [5, 8).
        first = std::min(first == last ? block.top : first, block.top);
        last = std::max(last, block.bottom + 1);
        cols = std::max(cols, block.right + 1);
    }
    const bool html = cells <= kMostHtmlCells;

    CopiedCells copied;
    // Rows are written as 16-bit text a few thousand at a time, then kept
    // as UTF-8.
    constexpr qsizetype kPendingChars = 1 << 16;
    QString pending;
    // Called only after a finished line, so no surrogate pair is split between two conversions.
    const auto flush = [&](qsizetype atLeast) {
        if (pending.size() < atLeast)
            return;
        copied.text += pending.toUtf8();
        pending.resize(0);
    };
    const auto cellText = [&](std::u16string_view cell) {
        if (plainText_)
            plainText_(cell, pending);
        else
            pending.append(ViewOf(cell));
    };
    if (html)
        copied.html = QStringLiteral("<table>");
    if (!header_.empty()) {
        if (html)
            copied.html += QStringLiteral("<tr>");
        for (std::size_t c = 0; c < header_.size(); ++c) {
            if (c > 0)
                pending += QLatin1Char('\t');
            cellText(header_[c]);
            if (html)
                copied.html += QStringLiteral("<th>%1</th>").arg(ViewOf(header_[c]).toString().toHtmlEscaped());
        }
        pending += QLatin1Char('\n');
        if (html)
            copied.html += QStringLiteral("</tr>");
    }

    // Blocks sorted by their top row; those reaching the current row say
    // which of its columns are selected.
    std::vector<bool> selected(static_cast<std::size_t>(cols));
    std::vector<const CellBlock*> reaching;
    std::size_t nextBlock = 0;
    for (std::size_t row = first; row < last; ++row) {
        // Measured in rows swept, including unselected ones. The division is safe because the loop
        // body runs only when last exceeds first.
        if (progress && (row - first) % kRowsBetweenProgress == 0)
            progress(static_cast<double>(row - first) / static_cast<double>(last - first));
        while (nextBlock < blocks_.size() && blocks_[nextBlock].top <= row)
            reaching.push_back(&blocks_[nextBlock++]);
        std::erase_if(reaching, [row](const CellBlock* block) { return block->bottom < row; });
        // A row between blocks yields no line at all: rows 0 to 1 and 5 to 6 give four lines.
        if (reaching.empty())
            continue;
        std::fill(selected.begin(), selected.end(), false);
        // Marking columns instead of writing block by block copies a cell under overlapping blocks
        // once, and keeps columns in grid order.
        for (const CellBlock* block : reaching)
            std::fill(selected.begin() + block->left, selected.begin() + block->right + 1, true);
        if (html)
            copied.html += QStringLiteral("<tr>");
        bool firstCell = true;
        for (int c = 0; c < cols; ++c) {
            // Unselected columns leave no empty field, so selected columns 1 and 4 end up side by
            // side.
            if (!selected[static_cast<std::size_t>(c)])
                continue;
            if (!firstCell)
                pending += QLatin1Char('\t');
            firstCell = false;
            const std::u16string_view cell = rows_->Cell(row, c);
            cellText(cell);
            if (html)
                copied.html += QStringLiteral("<td>%1</td>").arg(ViewOf(cell).toString().toHtmlEscaped());
        }
        pending += QLatin1Char('\n');
        flush(kPendingChars);
        if (html)
            copied.html += QStringLiteral("</tr>");
    }
    // Writes whatever is below the threshold, including a header with no rows after it.
    flush(0);
    if (html)
        copied.html += QStringLiteral("</table>");
    return copied;
}

}  // namespace korvane
