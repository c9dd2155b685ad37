// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyle>
#include <QTimer>

#include "text_conversion.h"
#include "twips.h"

#include <algorithm>
#include <stdexcept>

namespace korvane {

namespace {

// The text of cell `col` in a row kept as tab-separated text.
std::u16string_view CellOf(std::u16string_view row, int col)
{
    // Steps past one tab for each cell before `col`. A row with fewer cells than the grid has
    // columns is no error: its lacking cells read as empty.
    std::size_t from = 0;
    for (int c = 0; c < col; ++c) {
        from = row.find(u'\t', from);
        if (from == std::u16string_view::npos)
            return {};
        ++from;
    }
    // For the last cell `find` gives npos, and substr cuts the huge length down to what is left:
    // in "a\tbc", cell 1 starts at 2 and comes out as "bc".
    return row.substr(from, row.find(u'\t', from) - from);
}

// The grid's own rows as they were when copied, for reading aside.
class OwnRows : public GridRows {
public:
    OwnRows(std::u16string text, std::vector<std::pair<std::size_t, std::size_t>> places)
        : text_(std::move(text)), places_(std::move(places))
    {
    }
    std::size_t Count() const override { return places_.size(); }
    std::u16string_view Cell(std::size_t row, int col) const override
    {
        // Each place is an offset and a size within `text_`. The view returned points into this
        // object, so it lasts no longer than the rows do.
        const auto [from, size] = places_[row];
        return CellOf(std::u16string_view(text_).substr(from, size), col);
    }

private:
    std::u16string text_;
    std::vector<std::pair<std::size_t, std::size_t>> places_;
};

// Shown rows emptied by clearing: as many as there were, every cell empty.
class BlankRows : public GridRows {
public:
    explicit BlankRows(std::size_t count) : count_(count) {}
    std::size_t Count() const override { return count_; }
    std::u16string_view Cell(std::size_t, int) const override { return {}; }

private:
    std::size_t count_;
};

}  // namespace

// Tells the views only of the rows announced to them, which may be fewer than `rows_` holds
// between AppendRow and AnnounceRows. A table's cells have no children, hence 0 under a valid
// parent.
int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : announced_; }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= announced_)
        return {};
    // The view's row 0 is the grid's row 1, because the grid counts its headings as row 0.
    return ToQString(CellView(index.row() + 1, index.column()));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= cols_)
        return {};
    return ToQString(header_[static_cast<std::size_t>(section)]);
}

std::u16string_view GridModel::RowText(std::size_t index) const
{
    // The view points into `rowText_`, so it must not be used after anything that appends to that
    // text or compacts it.
    const RowPlace place = rows_[index];
    return std::u16string_view(rowText_).substr(place.from, place.size);
}

// A changed row's text goes after all others; the text it had is left
// unused until there is more unused text than used.
void GridModel::PlaceRow(std::size_t index, std::u16string_view tabSeparated)
{
    // The size the row had is counted as unused before its place is overwritten, and the new place
    // is taken before the append, while the end of the text is still where the row will start.
    unusedText_ += rows_[index].size;
    rows_[index] = {rowText_.size(), tabSeparated.size()};
    rowText_.append(tabSeparated);
    // With 100 characters in all, the 51st unused one sets this off. Less than half is then left
    // to copy, so many single changes don't each pay for a full rewrite.
    if (unusedText_ > rowText_.size() / 2)
        DropUnusedText();
}

void GridModel::DropUnusedText()
{
    std::u16string kept;
    kept.reserve(rowText_.size() - unusedText_);
    for (RowPlace& place : rows_) {
        // Rows are packed in row order, and only their offsets change, not their sizes. The new
        // offset is the length before the append.
        const std::size_t from = kept.size();
        kept.append(rowText_, place.from, place.size);
        place.from = from;
    }
    rowText_ = std::move(kept);
    unusedText_ = 0;
}

void GridModel::ShowRows(std::shared_ptr<const GridRows> rows)
{
    // All of the model's own rows go, and their memory with them, as the shown rows are read in
    // place instead. The whole exchange stays between begin and end of the reset, so that no view
    // asks for a cell halfway.
    beginResetModel();
    shown_ = std::move(rows);
    shownBlank_ = false;
    rows_.clear();
    rows_.shrink_to_fit();
    rowText_.clear();
    rowText_.shrink_to_fit();
    unusedText_ = 0;
    announced_ = static_cast<int>(DataRows());
    endResetModel();
}

std::shared_ptr<const GridRows> GridModel::RowsNow() const
{
    // Shown rows are shared, not copied, and stay alive for the caller even if the model is given
    // others. The model's own rows are copied below without their unused text, so later changes to
    // the grid don't reach the copy.
    if (shown_)
        return shown_;
    std::vector<std::pair<std::size_t, std::size_t>> places;
    places.reserve(rows_.size());
    std::u16string text;
    for (const RowPlace& place : rows_) {
        places.emplace_back(text.size(), place.size);
        text.append(rowText_, place.from, place.size);
    }
    return std::make_shared<OwnRows>(std::move(text), std::move(places));
}

void GridModel::TakeBackRows(std::size_t count)
{
    // Goes from shown rows to own ones, `count` of them and all empty; nothing of the shown text
    // is carried over. Views are not told here: SetRows calls this within its reset, SetCell and
    // AppendRow only when the shown rows are already blank.
    shown_.reset();
    shownBlank_ = false;
    rows_.assign(count, RowPlace{});
    rowText_.clear();
    unusedText_ = 0;
}

void GridModel::SetRows(int rows)
{
    beginResetModel();
    // `rows` includes the heading row, so 5 means 4 rows of data, and 0 or less means none. Shown
    // rows lose their contents here, while own rows that remain keep theirs.
    if (shown_)
        TakeBackRows(std::min<std::size_t>(shown_->Count(), static_cast<std::size_t>(std::max(rows - 1, 0))));
    const std::size_t count = static_cast<std::size_t>(std::max(rows - 1, 0));
    // The text of the rows cut off stays in `rowText_` for now and must be counted as unused, or
    // the compaction below would come too late and reserve the wrong size.
    for (std::size_t r = count; r < rows_.size(); ++r)
        unusedText_ += rows_[r].size;
    rows_.resize(count, RowPlace{rowText_.size(), 0});
    // Memory is given back only after a large cut: with 100 rows left, when there was room for
    // more than 1224. Small changes up and down cause no reallocation.
    if (rows_.capacity() > 2 * rows_.size() + 1024)
        rows_.shrink_to_fit();
    if (unusedText_ > rowText_.size() / 2)
        DropUnusedText();
    announced_ = static_cast<int>(rows_.size());
    endResetModel();
}

void GridModel::SetCols(int cols)
{
    beginResetModel();
    // The row texts are left as they are. Cells beyond a row's text read as empty, and cells
    // beyond the last column stay in the text, to show again if columns are added, until SetCell
    // rebuilds that row.
    cols_ = std::max(cols, 0);
    header_.resize(static_cast<std::size_t>(cols_));
    announced_ = static_cast<int>(rows_.size());
    endResetModel();
}

std::u16string GridModel::Cell(int row, int col) const { return std::u16string(CellView(row, col)); }

std::u16string_view GridModel::CellView(int row, int col) const
{
    // Checked before the casts below, where a negative number would turn into a huge index. The
    // view returned holds only until the grid's contents change; Cell gives a copy that can be
    // kept.
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_)
        throw std::out_of_range("grid cell out of range");
    if (row == 0)
        return header_[static_cast<std::size_t>(col)];
    if (shown_)
        return shown_->Cell(static_cast<std::size_t>(row - 1), col);
    return CellOf(RowText(static_cast<std::size_t>(row - 1)), col);
}

void GridModel::SetCell(int row, int col, std::u16string_view text)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_)
        throw std::out_of_range("grid cell out of range");
    if (row == 0) {
        header_[static_cast<std::size_t>(col)] = text;
        emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    if (shown_ && !shownBlank_)
        throw std::logic_error("a shown row's cells cannot be changed");
    // Blank shown rows can't hold text, so the first cell set turns them into as many empty rows
    // of the model's own.
    if (shown_)
        TakeBackRows(shown_->Count());
    const std::size_t at = static_cast<std::size_t>(row - 1);
    // This view reads from `rowText_`, which PlaceRow appends to and may move. The new line is
    // therefore built apart and placed last. With three columns, setting cell 2 of "a\tb" to "x"
    // gives "a\tb\tx".
    const std::u16string_view line = RowText(at);
    std::u16string rebuilt;
    for (int c = 0; c < std::max(cols_, 1); ++c) {
        if (c > 0)
            rebuilt.push_back(u'\t');
        rebuilt.append(c == col ? text : CellOf(line, c));
    }
    PlaceRow(at, rebuilt);
    // A row the views haven't been told of yet needs no signal: they read it when it is announced.
    if (row - 1 < announced_)
        emit dataChanged(index(row - 1, col), index(row - 1, col));
}

void GridModel::AppendRow(std::u16string_view tabSeparated)
{
    if (shown_ && !shownBlank_)
        throw std::logic_error("rows cannot be added after shown rows");
    if (shown_)
        TakeBackRows(shown_->Count());
    rows_.push_back({rowText_.size(), tabSeparated.size()});
    rowText_.append(tabSeparated);
    // One timer serves all rows added before the event loop runs again: a thousand appended in a
    // loop reach the views as a single insertion.
    if (!announcing_) {
        announcing_ = true;
        QTimer::singleShot(0, this, &GridModel::AnnounceRows);
    }
}

void GridModel::AnnounceRows()
{
    announcing_ = false;
    const int total = static_cast<int>(rows_.size());
    // A reset in between, from SetRows or ShowRows, may have announced the rows already or taken
    // them away; then there is nothing to insert.
    if (total <= announced_)
        return;
    // The range includes its last row: with 10 announced and 15 there, rows 10 to 14 are inserted.
    // The count the views read must change between the begin and end calls.
    beginInsertRows({}, announced_, total - 1);
    announced_ = total;
    endInsertRows();
}

void GridModel::ClearCells()
{
    for (std::u16string& header : header_)
        header.clear();
    // Cleared shown rows stay shown, blank, until a cell is set: a grid of
    // millions of rows is cleared at no cost.
    if (shown_) {
        shown_ = std::make_shared<BlankRows>(shown_->Count());
        shownBlank_ = true;
    }
    rowText_.clear();
    rowText_.shrink_to_fit();
    // The places must be emptied along with the text: an old offset past its end would make substr
    // throw in RowText.
    std::fill(rows_.begin(), rows_.end(), RowPlace{});
    unusedText_ = 0;
    emit headerDataChanged(Qt::Horizontal, 0, std::max(cols_ - 1, 0));
    if (announced_ > 0 && cols_ > 0)
        emit dataChanged(index(0, 0), index(announced_ - 1, cols_ - 1));
}

Grid::Grid(QWidget* parent) : QTableView(parent)
{
    setModel(&model_);
    // The column headings never show a selection: a heading asks whether its
    // whole column is selected by looking at every row, on every paint, so
    // selecting all of a million rows would stall the window. Clicking a
    // heading still selects its column.
    horizontalHeader()->setSelectionModel(new QItemSelectionModel(&model_, this));
    // Fixed sections can't be dragged by the user, but still take widths set in code, as
    // SetColWidth and WidenColumnsToContents do.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the next control, as in any dialog; the arrows move
    // from cell to cell. Otherwise a grid would keep the keyboard for good.
    setTabKeyNavigation(false);

    // The context menu's commands, also reachable by their English names.
    const auto command = [this](const char* name, const QString& text, auto slot) {
        auto* action = new QAction(text, this);
        // The object name stays English whatever language the text is translated to, so code can
        // find the action by it. Adding the action to the grid is what puts it in the menu, which
        // contextMenuEvent fills from actions().
        action->setObjectName(QString::fromUtf8(name));
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    command("Copy", tr("Copy"), [this] { CopySelection(); });
    command("Copy table", tr("Copy table"), [this] { CopyTable(); });
    command("Select all", tr("Select all"), [this] { selectAll(); });
    command("Export\u2026", tr("Export\u2026"), [this] { emit ExportRequested(); });
}

CellCopy Grid::SelectionCopy() const
{
    // Each selected range becomes one block, in data rows counted from 0 with both ends included:
    // top 2 and bottom 4 are three rows. No headings are passed, unlike in TableCopy.
    std::vector<CellBlock> blocks;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        if (range.isValid() && !range.isEmpty())
            blocks.push_back({static_cast<std::size_t>(range.top()), static_cast<std::size_t>(range.bottom()),
                              range.left(), range.right()});
    return CellCopy(model_.RowsNow(), std::move(blocks), {}, copiedText_);
}

CellCopy Grid::TableCopy() const
{
    const int cols = model_.columnCount();
    std::vector<std::u16string> header;
    for (int c = 0; c < cols; ++c)
        header.push_back(model_.Cell(0, c));
    std::vector<CellBlock> blocks;
    // An empty table yields no block, since the last row and column are found by subtracting one;
    // the headings are still passed on.
    if (model_.DataRows() > 0 && cols > 0)
        blocks.push_back({0, model_.DataRows() - 1, 0, cols - 1});
    return CellCopy(model_.RowsNow(), std::move(blocks), std::move(header), copiedText_);
}

void Grid::Copy(const CellCopy& copy) const
{
    // A runner, where one is set, makes the copy in place of the direct call. When either returns
    // nothing, the clipboard keeps what it had.
    std::optional<CopiedCells> copied = copyRunner_ ? copyRunner_(copy) : copy.Make();
    if (!copied)
        return;
    auto* cells = new QMimeData;
    cells->setData(QStringLiteral("text/plain"), copied->text);  // read as text like any other
    if (!copied->html.isEmpty())
        cells->setHtml(copied->html);
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(cells);
}

void Grid::CopySelection() const { Copy(SelectionCopy()); }

void Grid::CopyTable() const { Copy(TableCopy()); }

void Grid::keyPressEvent(QKeyEvent* event)
{
    // Taken before the base class sees the key, because Qt's own handling would copy the current
    // cell alone.
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        return;
    }
    QTableView::keyPressEvent(event);
}

void Grid::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu only borrows the actions, which belong to the grid and outlive it.
    QMenu menu(this);
    menu.addActions(actions());
    menu.exec(event->globalPos());
}

void Grid::changeEvent(QEvent* event)
{
    // Rows as high as the grid's font needs, so that many rows show at once.
    if (event->type() == QEvent::FontChange)
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QTableView::changeEvent(event);
}

// Only zero or not matters: any number above zero shows the one row header, and no columns are
// frozen. SetFixedRows treats the column headings alike.
void Grid::SetFixedCols(int cols) { verticalHeader()->setVisible(cols > 0); }

void Grid::SetFixedRows(int rows) { horizontalHeader()->setVisible(rows > 0); }

std::u16string Grid::TextMatrix(int row, int col) const { return model_.Cell(row, col); }

void Grid::SetTextMatrix(int row, int col, std::u16string_view text) { model_.SetCell(row, col, text); }

void Grid::SetColWidth(int col, int twips) { setColumnWidth(col, TwipsToPixels(twips)); }

void Grid::WidenColumnsToContents()
{
    // Kept for the whole loop, as the longest cells are views into these rows. Just one cell per
    // column is measured in the font, besides the heading, however many rows there are.
    const std::shared_ptr<const GridRows> rows = model_.RowsNow();
    const QFontMetrics cells(font()), header(horizontalHeader()->font());
    // The cell's own margins, on both sides, as the style draws them.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 4;
    for (int c = 0; c < model_.columnCount(); ++c) {
        const std::u16string_view longest = rows ? rows->LongestCell(c) : std::u16string_view();
        const int wanted = std::max(cells.horizontalAdvance(ToQString(longest)),
                                    header.horizontalAdvance(ToQString(TextMatrix(0, c)))) + margins;
        // Columns only grow: one 120 pixels wide stays so when its contents want 90.
        if (wanted > columnWidth(c))
            setColumnWidth(c, wanted);
    }
}

double Grid::Width() const { return PixelsToTwips(width()); }

}  // namespace korvane
