// SPDX-License-Identifier: GPL-3.0-or-later
// A grid of text cells under one fixed header row, filled by row and
// column or by appending tab-separated rows, or showing rows kept
// elsewhere (GridRows) without a copy of their text. A QTableView over a
// model that keeps its own rows as tab-separated text, so a million rows
// fill quickly. Ctrl+C copies the selected cells as the grid shows them, as
// tab-separated text and as an HTML table beside it; the context menu also
// copies the whole table, selects all and asks for an export. The arrows
// move between cells; Tab leaves the grid for the next control.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cell_copy.h"
#include "grid_rows.h"

namespace korvane {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Rows counted with the header row, as the grid's users see them.
    int Rows() const { return static_cast<int>(DataRows()) + 1; }
    std::size_t DataRows() const { return shown_ ? shown_->Count() : rows_.size(); }
    // The data rows become `rows`, in one step; the grid's own are dropped.
    // Changing a shown row's cells, or adding a row after them, is refused;
    // setting the number of rows or clearing makes the rows the grid's own
    // again, as many as asked for, empty.
    void ShowRows(std::shared_ptr<const GridRows> rows);
    // The data rows as they are now, for reading aside.
    std::shared_ptr<const GridRows> RowsNow() const;
    void SetRows(int rows);
    void SetCols(int cols);
    std::u16string Cell(int row, int col) const;
    // The same without a copy, valid until the grid changes.
    std::u16string_view CellView(int row, int col) const;
    void SetCell(int row, int col, std::u16string_view text);
    void AppendRow(std::u16string_view tabSeparated);
    void ClearCells();

private:
    // Views hear of appended rows once control returns to the event loop,
    // in one notification for all of them.
    void AnnounceRows();

    std::u16string_view RowText(std::size_t index) const;
    void PlaceRow(std::size_t index, std::u16string_view tabSeparated);
    void DropUnusedText();
    // Shown rows become the grid's own, `count` of them, empty.
    void TakeBackRows(std::size_t count);

    int cols_ = 0;
    std::shared_ptr<const GridRows> shown_;
    bool shownBlank_ = false;  // shown rows emptied by clearing
    std::vector<std::u16string> header_;
    // Data rows 1.., each its cells joined by tabs, kept one after the other
    // in one text: a grid may hold a million rows.
    struct RowPlace {
        std::size_t from = 0;
        std::size_t size = 0;
    };
    std::u16string rowText_;
    std::vector<RowPlace> rows_;
    std::size_t unusedText_ = 0;  // text of rows since changed or dropped
    int announced_ = 0;
    bool announcing_ = false;
};

class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent);

    void SetFixedCols(int cols);
    void SetCols(int cols) { model_.SetCols(cols); }
    // Only a single fixed header row is supported: it is drawn as the header.
    void SetFixedRows(int rows);
    int Rows() const { return model_.Rows(); }
    void SetRows(int rows) { model_.SetRows(rows); }
    void ShowRows(std::shared_ptr<const GridRows> rows) { model_.ShowRows(std::move(rows)); }
    std::u16string TextMatrix(int row, int col) const;
    // The data rows as they are now, to be read aside.
    std::shared_ptr<const GridRows> RowsNow() const { return model_.RowsNow(); }
    void SetTextMatrix(int row, int col, std::u16string_view text);
    void SetColWidth(int col, int twips);
    // Widens every column that its longest text, the header's included,
    // does not fit, so no number is cut: found by the texts' lengths, then
    // measured once. Never narrows a column.
    void WidenColumnsToContents();
    // The grid's width in twips.
    double Width() const;
    void AddItem(std::u16string_view tabSeparated) { model_.AppendRow(tabSeparated); }
    // Empties every cell, keeping rows and columns.
    void Clear() { model_.ClearCells(); }

    // How a cell's text is written into the clipboard's plain text, where a
    // spreadsheet reads it; as it is unless the window says otherwise.
    void SetCopiedText(CellCopy::PlainText copied) { copiedText_ = std::move(copied); }
    // How a copy is made: by default at once; a window may run it as a long
    // command and give nothing when it was cancelled, leaving the clipboard as it was.
    using CopyRunner = std::function<std::optional<CopiedCells>(const CellCopy& copy)>;
    void SetCopyRunner(CopyRunner runner) { copyRunner_ = std::move(runner); }

    // The selected cells, in row order, or every row with the header row.
    CellCopy SelectionCopy() const;
    CellCopy TableCopy() const;
    void CopySelection() const;
    void CopyTable() const;

signals:
    void ExportRequested();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Copy(const CellCopy& copy) const;

    GridModel model_;
    CellCopy::PlainText copiedText_;
    CopyRunner copyRunner_;
};

}  // namespace korvane
