// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <stdexcept>

#include "form_calculate.h"

#include <QBoxLayout>
#include <QDir>
#include <QGridLayout>
#include <QFileInfo>

#include "fixed_pitch_font.h"
#include "copy_aside.h"
#include "file_detail.h"
#include "handler_trap.h"
#include "long_command.h"
#include "long_work.h"
#include "messages.h"
#include "translated.h"
#include "report_tables.h"
#include "survey_volumes.h"
#include "table_export.h"
#include "table_keys.h"
#include "text_conversion.h"
#include "twips.h"
#include "volume_table.h"

namespace korvane {

namespace {

// The grid shows the volume rows as they are kept.
class VolumeGridRows : public GridRows {
public:
    // The rows are held by shared ownership and as const, so the grid keeps the table it shows
    // alive even after the form has moved on to a newly built one.
    explicit VolumeGridRows(std::shared_ptr<const VolumeRows> rows) : rows_(std::move(rows)) {}
    std::size_t Count() const override { return rows_->Count(); }
    std::u16string_view Cell(std::size_t row, int col) const override
    {
        // Column 0 is the depth and every other column is read as the volume, which matches the
        // two columns SetupGrid makes.
        return col == 0 ? ColumnView(rows_->Depth(row), 0) : ColumnView(rows_->Volume(row), 1);
    }
    std::u16string_view LongestCell(int col) const override
    {
        // The count is tested first because LongestRow can name no row in an empty table; an empty
        // view is given then.
        return Count() == 0 ? std::u16string_view() : Cell(rows_->LongestRow(static_cast<std::size_t>(col)), col);
    }

private:
    std::shared_ptr<const VolumeRows> rows_;
};

// CurveRows returns a reference, so the answer for "no table yet" has to be an object that
// outlives the call.
const std::vector<CurvePoint> kNoCurve;

}  // namespace

Form_Calculate::Form_Calculate(FormCollection& forms, const DepthRecords& depthRecords, UserDialogs& dialogs,
                               AppFacts facts, std::function<QString()> reportFile,
                               std::function<ColumnEndsChoice()> recordEnds, std::function<void()> openBasin)
    : Form(forms, 12770, 8160), depthRecords_(depthRecords), dialogs_(dialogs), facts_(std::move(facts)),
      reportFile_(std::move(reportFile)), recordEnds_(std::move(recordEnds)), openBasin_(std::move(openBasin))
{
    SetCaption(ToText(tr("Calculate")));
    // Every table of the window copies as the volume table does.
    const auto copiedAsTables = [this](Grid& grid) {
        grid.SetCopiedText(AppendSpreadsheetCell);
        grid.SetCopyRunner([this](const CellCopy& copy) { return CopyAside(*this, longWorkTiming_, copy); });
    };
    MSFlexGrid1 = new Grid(this);
    copiedAsTables(*MSFlexGrid1);
    PlaceInTwips(*MSFlexGrid1, 0, 0, 4755, 8115);
    MSFlexGrid1->setFont(FixedPitchFont(9));
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setAccessibleName(tr("Volumes"));

    // What stands beside the table is laid out by Qt's layouts, so no text
    // clips in another font or size; the side takes the room the window gains.
    auto* side = new QWidget(this);
    PlaceInTwips(*side, 4860, 60, 7800, 8055);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);

    Curve = new CurveView(side, tr("Depth"), tr("Volume"));
    Curve->setObjectName(QStringLiteral("Curve"));
    Curve->setAccessibleName(tr("Volume curve"));
    column->addWidget(Curve, 2);
    LabelPointer = new QLabel(side);
    LabelPointer->setObjectName(QStringLiteral("LabelPointer"));
    LabelPointer->setAccessibleDescription(tr("Pointer read-off"));
    LabelPointer->setWordWrap(true);
    column->addWidget(LabelPointer);

    auto* readOffs = new QGridLayout;
    column->addLayout(readOffs);
    // The controls' object names stay English, whatever language they show.
    const auto readOff = [&](const char* objectName, const QString& name, TextBox*& box, QLabel*& result) {
        const int row = readOffs->rowCount();
        auto* label = new QLabel(name, side);
        box = new TextBox(side);
        box->setAccessibleName(name);
        box->setObjectName(QLatin1String(objectName));
        box->setFixedWidth(TwipsToPixels(1500));
        label->setBuddy(box);
        // A screen reader says the result itself; the description says
        // which read-off it is.
        result = new QLabel(side);
        result->setAccessibleDescription(tr("%1 result").arg(name));
        result->setObjectName(QLatin1String(objectName) + QStringLiteral(" result"));
        result->setWordWrap(true);
        readOffs->addWidget(label, row, 0);
        readOffs->addWidget(box, row, 1);
        readOffs->addWidget(result, row, 2);
    };
    readOff("Volume at depth", tr("Volume at depth"), TextVolumeAtDepth, LabelVolumeAtDepth);
    readOff("Depth at volume", tr("Depth at volume"), TextDepthAtVolume, LabelDepthAtVolume);
    readOffs->setColumnStretch(2, 1);

    // The capacity tables: a step, another survey compared, and their grids
    // in tabs that show only once there is a table.
    auto* capacity = new QHBoxLayout;
    column->addLayout(capacity);
    auto* stepLabel = new QLabel(tr("Step"), side);
    TextStep = new TextBox(side);
    TextStep->setObjectName(QStringLiteral("TextStep"));
    TextStep->setAccessibleName(tr("Step"));
    TextStep->setFixedWidth(TwipsToPixels(1000));
    stepLabel->setBuddy(TextStep);
    ComCompare = new QPushButton(tr("Compare\u2026"), side);
    ComCompare->setObjectName(QStringLiteral("ComCompare"));
    ComCompare->setAccessibleName(tr("Compare"));
    ComClearComparison = new QPushButton(tr("Clear comparison"), side);
    ComClearComparison->setObjectName(QStringLiteral("ComClearComparison"));
    ComClearComparison->setEnabled(false);
    capacity->addWidget(stepLabel);
    capacity->addWidget(TextStep);
    capacity->addStretch(1);
    capacity->addWidget(ComCompare);
    capacity->addWidget(ComClearComparison);
    LabelCapacity = new QLabel(side);
    LabelCapacity->setObjectName(QStringLiteral("LabelCapacity"));
    LabelCapacity->setWordWrap(true);
    LabelCapacity->hide();
    column->addWidget(LabelCapacity);
    TabsCapacity = new QTabWidget(side);
    TabsCapacity->setObjectName(QStringLiteral("TabsCapacity"));
    const auto capacityGrid = [&](const char* objectName, const QString& name) {
        auto* grid = new Grid(TabsCapacity);
        grid->setObjectName(QLatin1String(objectName));
        grid->setAccessibleName(name);
        grid->setFont(FixedPitchFont(9));
        copiedAsTables(*grid);
        TabsCapacity->addTab(grid, name);
        return grid;
    };
    GridSteps = capacityGrid("GridSteps", tr("Steps"));
    GridComparison = capacityGrid("GridComparison", tr("Comparison"));
    TabsCapacity->hide();
    // The tables' rows scroll; the curve takes twice their height, so that
    // at 144 dpi it is not squashed to a few ticks.
    column->addWidget(TabsCapacity, 1);
    // Ctrl+Tab and Ctrl+PgDn go to the next table from anywhere in the
    // window, the volume table and the tabs' grids too; Ctrl+Shift+Tab and Ctrl+PgUp back.
    new TableKeys(*this, [this](int by) { StepTable(by); });

    // The basin's surveys and levels have a window of their own.
    auto* pages = new QHBoxLayout;
    column->addLayout(pages);
    ComBasin = new QPushButton(tr("Basin\u2026"), side);
    ComBasin->setObjectName(QStringLiteral("ComBasin"));
    ComBasin->setAccessibleName(tr("Basin"));
    ComBasin->setEnabled(static_cast<bool>(openBasin_));
    pages->addWidget(ComBasin);
    pages->addStretch(1);

    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    ComSurveyFacts = new QPushButton(tr("Survey facts\u2026"), side);
    ComSurveyFacts->setObjectName(QStringLiteral("ComSurveyFacts"));
    ComSurveyFacts->setAccessibleName(tr("Survey facts"));
    buttons->addWidget(ComSurveyFacts);
    ComUnits = new QPushButton(tr("Units\u2026"), side);
    ComUnits->setObjectName(QStringLiteral("ComUnits"));
    ComUnits->setAccessibleName(tr("Units"));
    buttons->addWidget(ComUnits);
    buttons->addStretch(1);
    ComReport = new QPushButton(tr("Report\u2026"), side);
    ComReport->setObjectName(QStringLiteral("ComReport"));
    ComReport->setAccessibleName(tr("Report"));
    buttons->addWidget(ComReport);
    ComExport = new QPushButton(tr("Export\u2026"), side);
    ComExport->setObjectName(QStringLiteral("ComExport"));
    ComExport->setAccessibleName(tr("Export"));
    buttons->addWidget(ComExport);

    // The table keeps its place and size; the side takes the room.
    resizeRules_.Add(MSFlexGrid1, {.growY = 1});  // the volumes take the height the window has
    resizeRules_.Add(side, {.growX = 1, .growY = 1});
    // On a screen too low for it the volumes and the side give up height,
    // no more than leaves the side's controls, both capacity tables and a
    // readable curve their room; the window keeps its width.
    resizeRules_.SetFloor(QSize(0, TwipsToPixels(1500)));
    SetLeastSize(resizeRules_.LeastSize(DesignSize()));

    // A read-off or an export that fails ends in a message, never in Qt's event loop.
    const auto trapped = [this](void (Form_Calculate::*handler)(), const char16_t* message) {
        return [this, handler, message] { RunTrapped(dialogs_, Translated(message), [&] { (this->*handler)(); }); };
    };
    connect(TextVolumeAtDepth, &TextBox::Change, this,
            trapped(&Form_Calculate::TextVolumeAtDepth_Change, kReadOffErrorMessage));
    connect(TextDepthAtVolume, &TextBox::Change, this,
            trapped(&Form_Calculate::TextDepthAtVolume_Change, kReadOffErrorMessage));
    const auto exportOf = [this](const Grid* table) {
        return [this, table] { RunTrapped(dialogs_, Translated(kExportErrorMessage), [&] { ComExport_Click(table); }); };
    };
    connect(ComExport, &QPushButton::clicked, this, exportOf(nullptr));
    connect(MSFlexGrid1, &Grid::ExportRequested, this, exportOf(MSFlexGrid1));
    connect(GridSteps, &Grid::ExportRequested, this, exportOf(GridSteps));
    connect(GridComparison, &Grid::ExportRequested, this, exportOf(GridComparison));
    connect(ComBasin, &QPushButton::clicked, this, [this] {
        if (openBasin_)
            openBasin_();
    });
    connect(TextStep, &TextBox::Change, this, trapped(&Form_Calculate::TextStep_Change, kCapacityErrorMessage));
    connect(ComCompare, &QPushButton::clicked, this, trapped(&Form_Calculate::ComCompare_Click, kCapacityErrorMessage));
    connect(ComClearComparison, &QPushButton::clicked, this,
            trapped(&Form_Calculate::ComClearComparison_Click, kCapacityErrorMessage));
    connect(ComReport, &QPushButton::clicked, this, trapped(&Form_Calculate::ComReport_Click, kExportErrorMessage));
    connect(ComSurveyFacts, &QPushButton::clicked, this,
            trapped(&Form_Calculate::ComSurveyFacts_Click, kCapacityErrorMessage));
    connect(ComUnits, &QPushButton::clicked, this, trapped(&Form_Calculate::ComUnits_Click, kCapacityErrorMessage));
    connect(Curve, &CurveView::PointerAt, this, [this](std::optional<double> depth) {
        RunTrapped(dialogs_, Translated(kReadOffErrorMessage), [&] { Curve_PointerAt(depth); });
    });
    // Beside settings.ini in the user's folder, under the one name it has.
    RememberPlacement(QStringLiteral("Form_Calculate"), QString::fromStdU16String(facts_.userConfigDirectory.u16string()));
}

void Form_Calculate::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    resizeRules_.Apply(size() - DesignSize());
}

// Gives the grid its two columns and a heading row with one row below it. It runs at load and
// again on each rebuild that is not cancelled, because the rebuild clears the grid first.
void Form_Calculate::SetupGrid()
{
    MSFlexGrid1->SetFixedCols(0);
    MSFlexGrid1->SetCols(2);
    MSFlexGrid1->SetRows(2);
    MSFlexGrid1->SetFixedRows(1);
    MSFlexGrid1->SetTextMatrix(0, 0, ToText(tr("Depth")));
    MSFlexGrid1->SetTextMatrix(0, 1, ToText(tr("Volume")));
    // Both columns share the width less 480. A width of 4755 gives (4755 - 480) / 2 = 2137.5,
    // which rounds half to even to 2138.
    const int width = RoundHalfEven32((static_cast<float>(MSFlexGrid1->Width()) - 480) / 2);
    MSFlexGrid1->SetColWidth(0, width);
    MSFlexGrid1->SetColWidth(1, width);
}

// Prepares the caption and an empty table with its headings; the volumes themselves come with
// Form_Activate.
void Form_Calculate::Form_Load()
{
    RunTrapped(dialogs_, Translated(kNoValidDataMessage), [this] {
        SetCaption(ToText(tr("Calculation of: %1 v:%2.%3.%4")
                              .arg(ToQString(facts_.title), QString::number(facts_.major),
                                   QString::number(facts_.minor), QString::number(facts_.revision))));
        SetupGrid();
    });
}

void Form_Calculate::Form_Activate()
{
    TakeReportFacts();
    // One trap for the whole rebuild: no valid data and any other failure
    // end in the same message, and the window closes.
    Rebuilt rebuilt = Rebuilt::NoValidData;
    RunTrapped(dialogs_, Translated(kNoValidDataMessage), [&] {
        rebuilt = RebuildVolumeRows();
        if (rebuilt == Rebuilt::NoValidData)
            dialogs_.Message(Translated(kNoValidDataMessage));
    });
    // A rebuild cancelled leaves the table as it was, the window open.
    if (rebuilt == Rebuilt::Cancelled || Closed())
        return;
    if (rebuilt == Rebuilt::NoValidData) {
        Unload();
        return;
    }
    // The read-offs follow the new table; one that fails is a read-off's
    // failure, never a reason to close the window.
    RunTrapped(dialogs_, Translated(kReadOffErrorMessage), [this] {
        TextVolumeAtDepth_Change();
        TextDepthAtVolume_Change();
    });
    // The step and comparison tables follow the volume table.
    RunTrapped(dialogs_, Translated(kCapacityErrorMessage), [this] {
        RebuildCapacityTables(false, true);
    });
}

void Form_Calculate::StepTable(int by)
{
    if (!TabsCapacity->isVisible())
        return;
    // Only the tables there are: a step alone shows no comparison tab.
    const int count = TabsCapacity->count();
    for (int i = 1; i < count; ++i) {
        const int tab = ((TabsCapacity->currentIndex() + by * i) % count + count) % count;
        if (TabsCapacity->isTabVisible(tab)) {
            TabsCapacity->setCurrentIndex(tab);
            return;
        }
    }
}

Form_Calculate::Rebuilt Form_Calculate::RebuildVolumeRows()
{
    // The rows are built aside, then shown in one step: the grid and the
    // curve change together, or not at all when the rebuild is cancelled.
    // Records not replaced since the last rebuild give the same rows again.
    std::shared_ptr<const VolumeRows> rows = volumeRows_;
    VolumeResult result = VolumeResult::Success;
    if (!rows || recordsReplaced_) {
        auto built = std::make_shared<VolumeRows>();
        bool commas = false;
        // Read with the report's decimal sign, in the units and on the datum asked for.
        const std::optional<VolumeResult> made = RunLongCommand(
            *this, tr("Calculating the volumes"), longWorkTiming_, [&](const AsideProgress& progress) {
                SurveyVolumes survey = SurveyVolumesOf(depthRecords_, reportFacts_, Output(), progress);
                if (std::holds_alternative<const char16_t*>(survey))
                    return VolumeResult::NoValidData;
                *built = std::move(std::get<VolumeRows>(survey));
                commas = reportFacts_.convention == NumberConvention::Point && NumbersLookLikeDecimalCommas(depthRecords_);
                return VolumeResult::Success;
            });
        if (!made)
            return Rebuilt::Cancelled;
        result = *made;
        rows = std::move(built);
        commaWarning_ = commas;
    }
    MSFlexGrid1->Clear();
    SetupGrid();
    ShowUnitHeadings();
    if (result != VolumeResult::Success)
        return Rebuilt::NoValidData;
    MSFlexGrid1->ShowRows(std::make_shared<VolumeGridRows>(rows));

    // The curve follows the rows the grid shows.
    volumeRows_ = rows;
    recordsReplaced_ = false;
    QList<QPointF> drawn;
    for (const CurvePoint& p : PointsToDraw(rows->Curve(), kMostPointsDrawn))
        drawn.append(QPointF(p.depth, p.volume));
    Curve->SetPoints(drawn, rows->DepthDecimals(), 1);
    return Rebuilt::Built;
}

// The reference belongs to the current rows, so it must not be kept across a rebuild that replaces
// them.
const std::vector<CurvePoint>& Form_Calculate::CurveRows() const
{
    return volumeRows_ ? volumeRows_->Curve() : kNoCurve;
}

QString Form_Calculate::DepthText(double depth) const
{
    // With no table there are no decimals to follow, and the depth is written as a whole number.
    return ToQString(FormatFixed(depth, volumeRows_ ? volumeRows_->DepthDecimals() : 0));
}

// Volumes read off with a leading zero and the decimals the capacity tables
// write theirs with: one, or in converted units the report's resolution
// (with a survey compared, the finer of the two, as its comparison has).
QString Form_Calculate::VolumeText(double volume) const
{
    int decimals = volumeRows_ ? volumeRows_->VolumeDecimals() : 1;
    if (compared_ && compared_->rows)
        decimals = std::max(decimals, compared_->rows->VolumeDecimals());
    return ToQString(FormatFixed(volume, decimals));
}

// Answers both read-off boxes, with volumeAtDepth choosing the direction. An empty box or a
// missing table gives an empty text, so the label simply goes blank; input that cannot be used
// gives a prompt instead of an exception.
QString Form_Calculate::ReadOffText(const QString& typed, bool volumeAtDepth) const
{
    const Text text = ToText(typed.trimmed());
    if (text.empty() || CurveRows().empty())
        return {};
    // A number too large for a double (1e400) is no number it can use either.
    double wanted = 0;
    try {
        if (!ReadsAsNumber(text))
            return tr("Type a number");
        wanted = ParseLeadingNumber(text);
    } catch (const ConversionError&) {
        return tr("Type a number");
    }
    const ReadOff r = volumeAtDepth ? VolumeAtDepth(CurveRows(), wanted) : DepthAtVolume(CurveRows(), wanted);
    const auto result = [&](double v) { return volumeAtDepth ? VolumeText(v) : DepthText(v); };
    // The counterpart of result: it writes the quantity that was typed. A depth of 50 typed for a
    // table from 0 to 20 is answered with the depth limits, not with volumes.
    const auto given = [&](double v) { return volumeAtDepth ? DepthText(v) : VolumeText(v); };
    switch (r.kind) {
    case ReadOff::Kind::Found:
        // A volume can hold over several depths. If depths 2 and 3 both have 5.0, a search for 5.0
        // gives 2 and says that it is the first. The other direction has no such case, as one
        // depth is asked for.
        if (!volumeAtDepth && r.firstOfFlat)
            return tr("%1, the first depth with this volume").arg(result(r.value));
        return result(r.value);
    case ReadOff::Kind::OutsideRange:
        return (volumeAtDepth ? tr("Outside the table: its depths run from %1 to %2")
                              : tr("Outside the table: its volumes run from %1 to %2"))
            .arg(given(r.low), given(r.high));
    // Each kind has its own case and there is no default, so a compiler that warns about switches
    // can point out a kind added later.
    case ReadOff::Kind::NoCurve:
        break;
    }
    return {};
}

void Form_Calculate::TextVolumeAtDepth_Change()
{
    LabelVolumeAtDepth->setText(ReadOffText(TextVolumeAtDepth->text(), true));
}

void Form_Calculate::TextDepthAtVolume_Change()
{
    LabelDepthAtVolume->setText(ReadOffText(TextDepthAtVolume->text(), false));
}

// Writes the line under the curve for the depth the pointer is at, and clears it when there is no
// depth. With another survey compared, the line gives both volumes at that depth.
void Form_Calculate::Curve_PointerAt(std::optional<double> depth)
{
    if (!depth) {
        LabelPointer->clear();
        return;
    }
    const ReadOff r = VolumeAtDepth(CurveRows(), *depth);
    if (!compared_) {
        // A depth with no volume in the table is still shown, without a volume.
        LabelPointer->setText(r.kind == ReadOff::Kind::Found
                                  ? tr("Depth %1: volume %2").arg(DepthText(*depth), VolumeText(r.value))
                                  : tr("Depth %1").arg(DepthText(*depth)));
        return;
    }
    // Both surveys' volumes, and what the second lost or gained.
    const ReadOff other = VolumeAtDepth(compared_->rows->Curve(), *depth);
    // Each survey is read off separately, so at a depth that only one of them reaches the other
    // says "none here".
    const auto volume = [this](const ReadOff& read) {
        return read.kind == ReadOff::Kind::Found ? VolumeText(read.value) : tr("none here");
    };
    // All five values go in with one call, so a file name that happens to contain "%1" is not
    // itself filled in.
    QString text = tr("Depth %1: %2 %3, %4 %5")
                       .arg(DepthText(*depth), ReportName(), volume(r), QFileInfo(compared_->file).fileName(),
                            volume(other));
    // The difference is the compared survey less the report's, and only where both have a volume:
    // 120.0 here and 100.0 there gives -20.0.
    if (r.kind == ReadOff::Kind::Found && other.kind == ReadOff::Kind::Found)
        text += tr(", difference %1").arg(VolumeText(other.value - r.value));
    LabelPointer->setText(text);
}

namespace {

// The curve's picture in a format that holds no table.
CurveView::ImageFormat ImageFormatOf(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Png:
        return CurveView::ImageFormat::Png;
    case ExportFormat::Svg:
        return CurveView::ImageFormat::Svg;
    case ExportFormat::Pdf:
        return CurveView::ImageFormat::Pdf;
    case ExportFormat::Csv:
    case ExportFormat::Tsv:
    case ExportFormat::Xlsx:
        break;
    }
    throw std::logic_error("the curve drawn in a table format");
}

}  // namespace

QString Form_Calculate::SaveFolder() const { return SaveDialogFolder(reportFile_ ? reportFile_() : QString()); }

std::vector<std::filesystem::path> Form_Calculate::FilesRead(const std::filesystem::path& replaced) const
{
    std::vector<std::filesystem::path> files = ReportAndSettingsFiles(reportFile_ ? reportFile_() : QString(), facts_);
    if (compared_)
        files.push_back(PathOf(compared_->file));
    // A list saved over itself is what its Save… is for.
    files.erase(std::remove(files.begin(), files.end(), replaced), files.end());
    return files;
}

bool Form_Calculate::TablesFollowInputs()
{
    return RebuildCapacityTables() == Made::Made;
}

void Form_Calculate::ComExport_Click(const Grid* table)
{
    if (!TablesFollowInputs())
        return;
    const QFileInfo report(reportFile_ ? reportFile_() : QString());
    const QString folder = SaveFolder();
    const std::vector<ExportFormat> kinds = SaveDialogFormats(true);
    const Grid& delimited = table ? *table : TableShown();
    // The file is named after the table it takes.
    QString name = &delimited == GridComparison ? QStringLiteral("comparison.csv")
                   : &delimited == GridSteps    ? QStringLiteral("steps.csv")
                                                : QStringLiteral("volumes.csv");
    RunExport(*this, longWorkTiming_, dialogs_, kinds, QDir(folder).filePath(name),
              [&](const QString& fileName, ExportFormat kind) -> ExportJob {
                  const auto image = [&](CurveView::ImageFormat format) -> ExportJob {
                      // The image is drawn here, whole in memory, then written as every file is.
                      QByteArray bytes = Curve->Image(format);
                      return [fileName, bytes](const ExportProgress&) -> std::optional<QString> {
                          if (bytes.isEmpty())
                              return tr("the image could not be made");
                          return WriteExportFile(fileName, std::string_view(bytes.constData(), bytes.size()));
                      };
                  };
                  if (!FactsOf(kind).table)
                      return image(ImageFormatOf(kind));
                  if (FactsOf(kind).severalSheets) {
                      // A sheet for each table there is.
                      std::vector<NamedTable> sheets = {{SheetName(TableKind::Volumes), TableOfGrid(*MSFlexGrid1)}};
                      if (steps_)
                          sheets.push_back({SheetName(TableKind::Steps), TableOfGrid(*GridSteps)});
                      if (comparison_)
                          sheets.push_back({SheetName(TableKind::Comparison), TableOfGrid(*GridComparison)});
                      return [fileName, kind, sheets, title = report.fileName().toStdString()](
                                 const ExportProgress& progress) mutable {
                          for (auto& sheet : sheets)
                              sheet.table.progress = progress;
                          return WriteWorkbookFile(fileName, kind, sheets, title);
                      };
                  }
                  return [fileName, kind, table = TableOfGrid(delimited),
                          title = report.fileName().toStdString()](const ExportProgress& progress) mutable {
                      table.progress = progress;
                      return WriteTableFile(fileName, kind, table, SheetName(TableKind::Volumes), title);
                  };
              },
              ExportWordsOfExport(), FilesRead());
}

}  // namespace korvane
