#include "grid.h"

#include <QHeaderView>
#include <QTimer>

#include "text_conversion.h"
#include "twips.h"

namespace korvane {

namespace {

// The text of cell `col` in a row kept as tab-separated text.
QStringView CellOf(const QString& row, int col)
{
    qsizetype from = 0;
    for (int c = 0; c < col; ++c) {
        from = row.indexOf(QLatin1Char('\t'), from);
        if (from < 0)
            return {};
        ++from;
    }
    const qsizetype end = row.indexOf(QLatin1Char('\t'), from);
    return QStringView(row).mid(from, end < 0 ? -1 : end - from);
}

}  // namespace

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : announced_; }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= announced_)
        return {};
    return CellOf(rows_[static_cast<std::size_t>(index.row())], index.column()).toString();
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= cols_)
        return {};
    return header_[static_cast<std::size_t>(section)];
}

void GridModel::SetRows(int rows)
{
    beginResetModel();
    rows_.resize(static_cast<std::size_t>(std::max(rows - 1, 0)));
    announced_ = static_cast<int>(rows_.size());
    endResetModel();
}

void GridModel::SetCols(int cols)
{
    beginResetModel();
    cols_ = std::max(cols, 0);
    header_.resize(static_cast<std::size_t>(cols_));
    announced_ = static_cast<int>(rows_.size());
    endResetModel();
}

QString GridModel::Cell(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_)
        throw std::out_of_range("grid cell out of range");
    return row == 0 ? header_[static_cast<std::size_t>(col)]
                    : CellOf(rows_[static_cast<std::size_t>(row - 1)], col).toString();
}

void GridModel::SetCell(int row, int col, const QString& text)
{
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_)
        throw std::out_of_range("grid cell out of range");
    if (row == 0) {
        header_[static_cast<std::size_t>(col)] = text;
        emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    QString& line = rows_[static_cast<std::size_t>(row - 1)];
    QStringList cells = line.split(QLatin1Char('\t'));
    while (cells.size() < cols_)
        cells.append(QString());
    cells[col] = text;
    line = cells.join(QLatin1Char('\t'));
    if (row - 1 < announced_)
        emit dataChanged(index(row - 1, col), index(row - 1, col));
}

void GridModel::AppendRow(QString tabSeparated)
{
    rows_.push_back(std::move(tabSeparated));
    if (!announcing_) {
        announcing_ = true;
        QTimer::singleShot(0, this, &GridModel::AnnounceRows);
    }
}

void GridModel::AnnounceRows()
{
    announcing_ = false;
    const int total = static_cast<int>(rows_.size());
    if (total <= announced_)
        return;
    beginInsertRows({}, announced_, total - 1);
    announced_ = total;
    endInsertRows();
}

void GridModel::ClearCells()
{
    for (QString& header : header_)
        header.clear();
    for (QString& row : rows_)
        row.clear();
    emit headerDataChanged(Qt::Horizontal, 0, std::max(cols_ - 1, 0));
    if (announced_ > 0 && cols_ > 0)
        emit dataChanged(index(0, 0), index(announced_ - 1, cols_ - 1));
}

Grid::Grid(QWidget* parent) : QTableView(parent)
{
    setModel(&model_);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void Grid::SetFixedCols(int cols) { verticalHeader()->setVisible(cols > 0); }

void Grid::SetFixedRows(int rows) { horizontalHeader()->setVisible(rows > 0); }

std::u16string Grid::TextMatrix(int row, int col) const { return ToText(model_.Cell(row, col)); }

void Grid::SetTextMatrix(int row, int col, std::u16string_view text) { model_.SetCell(row, col, ToQString(text)); }

void Grid::SetColWidth(int col, int twips) { setColumnWidth(col, TwipsToPixels(twips)); }

int Grid::ColWidth(int col) const { return static_cast<int>(PixelsToTwips(columnWidth(col))); }

double Grid::Width() const { return PixelsToTwips(width()); }

void Grid::AddItem(std::u16string_view tabSeparated) { model_.AppendRow(ToQString(tabSeparated)); }

}  // namespace korvane
