// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_grid.h"

namespace korvane {

namespace {

// The grid shows a table as it is kept.
class TextGridRows : public GridRows {
public:
    explicit TextGridRows(std::shared_ptr<const TextRows> rows) : rows_(std::move(rows)) {}
    const TextRows* Rows() const { return rows_.get(); }
    std::size_t Count() const override { return rows_->Count(); }
    std::u16string_view Cell(std::size_t row, int col) const override
    {
        return rows_->Cell(row, static_cast<std::size_t>(col));
    }
    std::u16string_view LongestCell(int col) const override { return rows_->LongestCell(static_cast<std::size_t>(col)); }

private:
    std::shared_ptr<const TextRows> rows_;
};

constexpr int kTableColWidth = 1250;  // twips: "Difference" and a long volume

}  // namespace

void ShowTextTable(Grid& grid, const std::shared_ptr<const TextRows>& rows)
{
    // A table shown already is left as it is: measuring its columns again
    // reads every cell.
    const auto* shown = dynamic_cast<const TextGridRows*>(grid.RowsNow().get());
    if (rows && shown && shown->Rows() == rows.get())
        return;
    grid.Clear();
    grid.SetFixedCols(0);
    grid.SetCols(static_cast<int>(rows ? rows->Cols() : 1));
    grid.SetRows(1);
    grid.SetFixedRows(1);
    if (!rows)
        return;
    for (std::size_t c = 0; c < rows->Cols(); ++c) {
        grid.SetTextMatrix(0, static_cast<int>(c), rows->Header()[c]);
        grid.SetColWidth(static_cast<int>(c), kTableColWidth);
    }
    grid.ShowRows(std::make_shared<TextGridRows>(rows));
    grid.WidenColumnsToContents();  // a volume of 10^15 or a minus sign is never
                                    // cut
}

}  // namespace korvane
