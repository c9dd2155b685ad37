// SPDX-License-Identifier: GPL-3.0-or-later
// The basin window's layout and inputs: the surveys, the levels with the
// pay prism, and the choices, in three groups side by side above the tables,
// compact enough that all of them show on a 1280 by 800 screen at 144 dpi.
#include "form_basin.h"

#include <QAccessible>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

#include "chart_label.h"
#include "chart_splitter.h"
#include "column_suggestion.h"
#include "file_bytes.h"
#include "file_detail.h"
#include "first_size.h"
#include "fixed_pitch_font.h"
#include "handler_trap.h"
#include "kept_surveys.h"
#include "line_strip.h"
#include "long_command.h"
#include "messages.h"
#include "report_reader.h"
#include "report_tables.h"
#include "table_keys.h"
#include "column_ends.h"
#include "survey_facts_dialog.h"
#include "text_conversion.h"
#include "translated.h"
#include "typed_units.h"

namespace korvane {

namespace {

enum SurveyColumn { kName, kFile, kDate, kEnds, kFacts, kSurveyColumns };

// Why a typed date is none, as the survey list and the basin file say it:
// a day the calendar lacks is told so, not as a slip of form.
QString DateMessage(const QString& typed)
{
    return QStringLiteral("Date '%1'%2.").arg(typed, QString::fromStdString(DateMistake(ToText(typed))));
}

QString NativeName(const std::filesystem::path& file)
{
    return QDir::toNativeSeparators(QString::fromStdU16String(file.u16string()));
}

HeaderFacts OfferedBy(const std::filesystem::path& file)
{
    try {
        return ReportHeaderFacts(file);
    } catch (const FileError&) {
        return {};
    }
}

// The grid as high as its heading, `rows` rows and its scroll bar, at any
// font size: a height counted in headings showed two rows at 144 dpi.
void SetRowsInView(QTableWidget& grid, int rows)
{
    // Rows as high as a line of text and a little, not the style's taller ones.
    grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 6);
    const int height = grid.horizontalHeader()->sizeHint().height() + rows * grid.verticalHeader()->defaultSectionSize()
                       + grid.horizontalScrollBar()->sizeHint().height() + 2 * grid.frameWidth();
    grid.setFixedHeight(height);
}

// A chart that gives its plot the height: the legend beside it, so that
// the axis titles are not cut short.
void GivePlotTheHeight(QChartView& view)
{
    view.chart()->legend()->setAlignment(Qt::AlignRight);
}

// A box at least as wide as `text` with its frame and margins, no wider:
// the groups of boxes keep the window narrow.
void WidenTo(TextBox& box, const QString& text)
{
    const QMargins margins = box.textMargins();
    const int width = box.fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() + 10;
    box.setMinimumWidth(std::max(box.minimumWidth(), width));
}

void ShowPlaceholder(TextBox& box, const QString& text)
{
    box.setPlaceholderText(text);
    WidenTo(box, text);
}

// Fields two a row, closer together than a dialog's.
QGridLayout* FieldGrid(QBoxLayout& column)
{
    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(2);
    column.addLayout(fields);
    return fields;
}

// The grid at the top of `beside`, with the buttons in a column at its
// right, where they take no height of their own.
struct GridAndButtons {
    QVBoxLayout* beside;
    QVBoxLayout* buttons;
};
GridAndButtons GridWithButtons(QBoxLayout& column, QTableWidget* grid)
{
    auto* row = new QHBoxLayout;
    column.addLayout(row);
    auto* beside = new QVBoxLayout;
    row->addLayout(beside, 1);
    beside->addWidget(grid);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(2);
    row->addLayout(buttons);
    return {beside, buttons};
}

}  // namespace

Form_Basin::Form_Basin(FormCollection& forms, UserDialogs& dialogs, AppFacts facts,
                       std::function<QString()> openReport, std::function<ColumnEndsChoice()> recordEnds)
    // First shown as large as a 1024 by 768 screen leaves room for, so that the
    // charts read whole; kept to a smaller screen, down to the least size.
    : Form(forms, 15000, 10500), dialogs_(dialogs), facts_(std::move(facts)), openReport_(std::move(openReport)),
      recordEnds_(std::move(recordEnds))
{
    ShowCaption();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    auto* inputs = new QHBoxLayout;
    column->addLayout(inputs);
    inputs->addWidget(MakeSurveysGroup(), 4);
    inputs->addWidget(MakeLevelsGroup(), 3);
    inputs->addWidget(MakeChoicesGroup(), 3);
    column->addWidget(MakeResults(), 1);
    for (TextBox* box : {TextWaterLevel, TextRequiredDepth, TextOverdepth, TextAdvanceMaintenance, TextReference, TextStep})
        typedLengths_[box] = {};
    RememberPlacement(QStringLiteral("Form_Basin"), QString::fromStdU16String(facts_.userConfigDirectory.u16string()));
}

QPushButton* Form_Basin::Button(const char* objectName, const QString& text, const QString& name,
                                void (Form_Basin::*handler)())
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(objectName));
    button->setAccessibleName(name);
    // As narrow as its text where the window is narrow, rather than the style's 80 px.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(text) + 3 * button->fontMetrics().averageCharWidth());
    connect(button, &QPushButton::clicked, this, [this, handler] {
        RunTrapped(dialogs_, Translated(kCapacityErrorMessage), [&] { (this->*handler)(); });
    });
    return button;
}

TextBox* Form_Basin::Box(QGridLayout& fields, int cell, const char* objectName, const QString& name, QLabel*& unit)
{
    auto* box = new TextBox(this);
    box->setObjectName(QLatin1String(objectName));
    box->setAccessibleName(name);
    WidenTo(*box, QStringLiteral("-0000.000"));
    // Two fields a row, each name above its box: the groups stay narrow
    // and low enough to leave the tables their room.
    auto* label = new QLabel(name, this);
    label->setBuddy(box);
    const int row = 2 * (cell / 2), column = cell % 2;
    fields.addWidget(label, row, column);
    auto* boxAndUnit = new QHBoxLayout;
    boxAndUnit->addWidget(box, 1);
    unit = new QLabel(this);
    unit->setObjectName(QLatin1String(objectName) + QStringLiteral(" unit"));
    boxAndUnit->addWidget(unit);
    fields.addLayout(boxAndUnit, row + 1, column);
    connect(box, &TextBox::Change, this, [this, box] {
        RunTrapped(dialogs_, Translated(kCapacityErrorMessage), [&] {
            Typed_Change(box);
            Rebuild();
        });
    });
    return box;
}

QWidget* Form_Basin::MakeSurveysGroup()
{
    auto* group = new QGroupBox(tr("Surveys"), this);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(6, 2, 6, 4);
    TableSurveys = new QTableWidget(0, kSurveyColumns, group);
    TableSurveys->setObjectName(QStringLiteral("TableSurveys"));
    TableSurveys->setAccessibleName(tr("Survey list"));
    TableSurveys->setTabKeyNavigation(false);  // Tab goes on to the buttons under the list
    TableSurveys->setHorizontalHeaderLabels(
        {tr("Name"), tr("File"), tr("Date"), tr("Column ends"), tr("Survey facts")});
    TableSurveys->setSelectionBehavior(QAbstractItemView::SelectRows);
    TableSurveys->setSelectionMode(QAbstractItemView::SingleSelection);
    TableSurveys->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                  | QAbstractItemView::AnyKeyPressed);
    TableSurveys->horizontalHeader()->setStretchLastSection(true);
    TableSurveys->setToolTip(tr("Name and date are edited in place; Enter on the file, column ends or "
                                "facts asks for them anew."));
    // A few rows in view: the tables below keep their height. The list
    // takes the group's whole width, its buttons in a row beneath it, so
    // that name, file and date show without scrolling sideways.
    SetRowsInView(*TableSurveys, 3);
    column->addWidget(TableSurveys);
    connect(TableSurveys, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        RunTrapped(dialogs_, Translated(kCapacityErrorMessage), [&] { SurveyCell_Changed(item); });
    });
    connect(TableSurveys, &QTableWidget::cellActivated, this, [this](int row, int cell) {
        RunTrapped(dialogs_, Translated(kCapacityErrorMessage), [&] { SurveyCell_Activated(row, cell); });
    });
    // Two by two: a row of four made the group, so the window, too wide at 144 dpi.
    auto* buttons = new QGridLayout;
    buttons->setSpacing(2);
    column->addLayout(buttons);
    buttons->addWidget(Button("ComAddSurvey", tr("Add\u2026"), tr("Add survey"), &Form_Basin::ComAddSurvey_Click), 0, 0);
    buttons->addWidget(Button("ComRemoveSurvey", tr("Remove"), tr("Remove survey"), &Form_Basin::ComRemoveSurvey_Click),
                       0, 1);
    buttons->addWidget(Button("ComOpenSurveyList", tr("Open list\u2026"), tr("Open survey list"),
                              &Form_Basin::ComOpenSurveyList_Click),
                       1, 0);
    buttons->addWidget(Button("ComSaveSurveyList", tr("Save list\u2026"), tr("Save survey list"),
                              &Form_Basin::ComSaveSurveyList_Click),
                       1, 1);
    buttons->setColumnStretch(2, 1);
    LabelOpenReport = new QLabel(group);
    LabelOpenReport->setObjectName(QStringLiteral("LabelOpenReport"));
    LabelOpenReport->setAccessibleName(tr("Open report"));
    LabelOpenReport->setWordWrap(true);
    // Room for the survey's name and date wrapped in the group's width.
    LabelOpenReport->setMinimumHeight(2 * fontMetrics().lineSpacing());
    LabelOpenReport->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    column->addWidget(LabelOpenReport);
    return group;
}

QWidget* Form_Basin::MakeLevelsGroup()
{
    auto* group = new QGroupBox(tr("Levels and pay prism"), this);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(6, 2, 6, 4);
    TableLevels = new QTableWidget(0, 2, group);
    TableLevels->setObjectName(QStringLiteral("TableLevels"));
    TableLevels->setAccessibleName(tr("Level list"));
    TableLevels->setTabKeyNavigation(false);
    TableLevels->setHorizontalHeaderLabels({tr("Name"), tr("Elevation")});
    TableLevels->horizontalHeader()->setStretchLastSection(true);
    SetRowsInView(*TableLevels, 3);
    auto [beside, buttons] = GridWithButtons(*column, TableLevels);
    connect(TableLevels, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        RunTrapped(dialogs_, Translated(kCapacityErrorMessage), [&] {
            // An elevation typed is of the unit shown as it is typed.
            if (item->column() == 1) {
                const QSignalBlocker quiet(TableLevels);
                SetTypedLevel(*item, {ToText(item->text().trimmed()), LengthShown()});
            }
            Rebuild();
        });
    });
    buttons->addWidget(Button("ComAddLevel", tr("Add"), tr("Add level"), &Form_Basin::ComAddLevel_Click));
    buttons->addWidget(
        Button("ComRemoveLevel", tr("Remove"), tr("Remove level"), &Form_Basin::ComRemoveLevel_Click));
    buttons->addWidget(Button("ComOpenLevels", tr("Open levels\u2026"), tr("Open level list"),
                              &Form_Basin::ComOpenLevels_Click));
    buttons->addWidget(Button("ComSaveLevels", tr("Save levels\u2026"), tr("Save level list"),
                              &Form_Basin::ComSaveLevels_Click));
    QGridLayout* fields = FieldGrid(*beside);
    QLabel* unit = nullptr;
    TextWaterLevel = Box(*fields, 0, "TextWaterLevel", tr("Water level"), unit);
    lengthLabels_.push_back({unit, false});
    TextRequiredDepth = Box(*fields, 1, "TextRequiredDepth", tr("Required depth"), unit);
    lengthLabels_.push_back({unit, false});
    TextOverdepth = Box(*fields, 2, "TextOverdepth", tr("Overdepth"), unit);
    lengthLabels_.push_back({unit, false});
    TextAdvanceMaintenance = Box(*fields, 3, "TextAdvanceMaintenance", tr("Advance maintenance"), unit);
    lengthLabels_.push_back({unit, false});
    buttons->addWidget(Button("ComAfterDredging", tr("After dredging\u2026"), tr("After dredging"),
                            &Form_Basin::ComAfterDredging_Click));
    ComClearAfter = Button("ComClearAfter", tr("Clear after"), tr("Clear after dredging"), &Form_Basin::ComClearAfter_Click);
    ComClearAfter->setEnabled(false);
    buttons->addWidget(ComClearAfter);
    // The survey after dredging named under its buttons, where the grid and
    // the boxes beside leave room: a line of its own made the window too
    // high for a 1280 by 800 screen at 144 dpi.
    LabelAfter = new QLabel(group);
    LabelAfter->setObjectName(QStringLiteral("LabelAfter"));
    LabelAfter->setAccessibleName(tr("Survey after dredging"));
    LabelAfter->setWordWrap(true);
    buttons->addWidget(LabelAfter);
    buttons->addStretch(1);
    return group;
}

QWidget* Form_Basin::MakeChoicesGroup()
{
    auto* group = new QGroupBox(tr("Choices"), this);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(6, 2, 6, 4);
    QGridLayout* fields = FieldGrid(*column);
    QLabel* unit = nullptr;
    TextReference = Box(*fields, 0, "TextReference", tr("Reference elevation"), unit);
    lengthLabels_.push_back({unit, false});
    ShowPlaceholder(*TextReference, tr("highest common"));
    TextTarget = Box(*fields, 1, "TextTarget", tr("Target"), unit);
    lengthLabels_.push_back({unit, true});
    ShowPlaceholder(*TextTarget, QStringLiteral("50%"));
    TextProjectedDate = Box(*fields, 2, "TextProjectedDate", tr("Projected date"), unit);
    unit->setText(tr("date"));
    ShowPlaceholder(*TextProjectedDate, QStringLiteral("YYYY-MM-DD"));
    TextDryDensity = Box(*fields, 3, "TextDryDensity", tr("Dry density"), unit);
    unit->setText(tr("with unit"));
    ShowPlaceholder(*TextDryDensity, QStringLiteral("1200kg/m3"));
    TextStep = Box(*fields, 4, "TextStep", tr("Step"), unit);
    lengthLabels_.push_back({unit, false});
    auto* units = new QHBoxLayout;
    fields->addLayout(units, 5, 1);
    units->addWidget(Button("ComUnits", tr("Units\u2026"), tr("Output units"), &Form_Basin::ComUnits_Click));
    LabelUnits = new QLabel(group);
    LabelUnits->setObjectName(QStringLiteral("LabelUnits"));
    LabelUnits->setAccessibleName(tr("Output units shown"));
    LabelUnits->setWordWrap(true);
    units->addWidget(LabelUnits, 1);
    column->addStretch(1);
    return group;
}

QWidget* Form_Basin::MakeResults()
{
    auto* results = new QWidget(this);
    auto* column = new QVBoxLayout(results);
    column->setContentsMargins(0, 0, 0, 0);
    LabelMessages = new QLabel(results);
    LabelMessages->setObjectName(QStringLiteral("LabelMessages"));
    LabelMessages->setAccessibleName(tr("Messages"));
    LabelMessages->setWordWrap(true);
    LabelMessages->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    LabelMessages->setFocusPolicy(Qt::TabFocus);
    // Three whole lines high: more messages scroll within it a line at a
    // time, the tables keep the room.
    auto* top = new QHBoxLayout;
    column->addLayout(top);
    messageStrip_ = new LineStrip(results, *LabelMessages, 3);
    top->addWidget(messageStrip_, 1);
    // The basin's files and papers beside the strip, above the tables they write.
    auto* files = new QGridLayout;
    top->addLayout(files);
    files->addWidget(Button("ComOpenBasin", tr("Open basin\u2026"), tr("Open basin"), &Form_Basin::ComOpenBasin_Click), 0, 0);
    files->addWidget(Button("ComSaveBasin", tr("Save basin\u2026"), tr("Save basin"), &Form_Basin::ComSaveBasin_Click), 0, 1);
    files->addWidget(Button("ComReport", tr("Report\u2026"), tr("Report"), &Form_Basin::ComReport_Click), 1, 0);
    files->addWidget(Button("ComExport", tr("Export\u2026"), tr("Export"), &Form_Basin::ComExport_Click), 1, 1);
    auto* row = new QHBoxLayout;
    column->addLayout(row, 1);
    // A list beside the tables: every table is a click or an arrow key away
    // whatever the width, and one that cannot be made stays in its place.
    ListTables = new QListWidget(results);
    ListTables->setObjectName(QStringLiteral("ListTables"));
    ListTables->setAccessibleName(tr("Tables"));
    PagesTables = new QStackedWidget(results);
    PagesTables->setObjectName(QStringLiteral("PagesTables"));
    row->addWidget(ListTables);
    row->addWidget(PagesTables, 1);
    int widest = 0;
    for (int k = 0; k < kBasinTableCount; ++k) {
        const auto kind = static_cast<BasinTableKind>(k);
        const QString name = QString::fromUtf8(BasinTableName(kind));
        ListTables->addItem(name);
        // Wide enough for the name marked as not made.
        widest = std::max(widest, fontMetrics().horizontalAdvance(NotMade(name)));
        auto* page = new QWidget(PagesTables);
        page->setAccessibleName(name);
        auto* pageColumn = new QVBoxLayout(page);
        pageColumn->setContentsMargins(0, 0, 0, 0);
        TablePage shown;
        shown.why = new QLabel(page);
        shown.why->setObjectName(QStringLiteral("Why ") + name);
        shown.why->setWordWrap(true);
        shown.why->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        // A reason stands alone on its page, in all the page's height: its
        // lines wrapped at the narrowest page made the window higher.
        shown.why->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        pageColumn->addWidget(shown.why);
        auto* splitter = new ChartSplitter(page);
        shown.splitter = splitter;
        shown.splitter->setObjectName(QStringLiteral("Splitter ") + name);
        pageColumn->addWidget(shown.splitter, 1);
        QChartView* chart = nullptr;
        if (kind == BasinTableKind::Loss || kind == BasinTableKind::Projection) {
            chart = shown.overTime = new TimeChart(page, tr("Capacity"));
            shown.overTime->setAccessibleName(tr("Capacity over time"));
        } else if (kind != BasinTableKind::Pay) {
            chart = shown.curve = new CurveView(page, tr("Depth"), tr("Volume"));
            shown.curve->setAccessibleName(tr("Depth chart"));
        }
        if (chart) {
            chart->setObjectName(QStringLiteral("Chart ") + name);
            // Seven lines of the font, and no fewer than six rows of its
            // labels as the chart lays them out: in a font of a large
            // leading seven lines left too little for the depth numbers,
            // each cut to "…".
            const double labelRow = ChartLabelSize(font(), QStringLiteral("0")).height();
            chart->setMinimumHeight(static_cast<int>(std::ceil(std::max(7.0 * fontMetrics().height(), 6 * labelRow))));
            GivePlotTheHeight(*chart);
        }
        shown.grid = new Grid(page);
        shown.grid->setObjectName(QStringLiteral("Grid ") + name);
        shown.grid->setAccessibleName(name);
        shown.grid->setFont(FixedPitchFont(9));
        // The chart takes the height its plot needs to read, the table the rest.
        splitter->SetChartAndTable(chart, shown.grid);
        PagesTables->addWidget(page);
        pages_.push_back(shown);
    }
    ListTables->setFixedWidth(widest + 3 * fontMetrics().averageCharWidth() + 8);
    connect(ListTables, &QListWidget::currentRowChanged, PagesTables, &QStackedWidget::setCurrentIndex);
    ListTables->setCurrentRow(0);
    // Ctrl+Tab and Ctrl+PgDn go to the next table wherever the focus is, Ctrl+Shift+Tab and Ctrl+PgUp back.
    new TableKeys(*this, [this](int by) { StepTable(by); });
    return results;
}

void Form_Basin::ShowCaption()
{
    const QString basin = tr("Basin");
    SetCaption(ToText(basinFile_.empty() ? basin
                                          : tr("%1 - %2").arg(basin, QString::fromStdU16String(basinFile_.filename().u16string()))));
}

QString Form_Basin::NotMade(const QString& name) { return tr("%1 (not made)").arg(name); }

void Form_Basin::StepTable(int by)
{
    const int count = ListTables->count();
    ListTables->setCurrentRow((ListTables->currentRow() + by + count) % count);
}

void Form_Basin::Form_Load()
{
    // Its design size where the screen has room for it and a title bar.
    if (const QScreen* shown = screen()) {
        const QSize free = shown->availableGeometry().size() - QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight));
        resize(FirstSize(size(), minimumSizeHint(), free));
    }
    ShowUnitLabels();
    Rebuild();
}

void Form_Basin::Form_Activate()
{
    ShowSurveys();  // which survey is the report open in the main window
    if (!focusWidget() || focusWidget() == this)
        TableSurveys->setFocus(Qt::ActiveWindowFocusReason);
}

void Form_Basin::Form_Unload()
{
    // As the main window asks of the column ends: the close is never
    // cancelled, a basin changed is saved where the user says so.
    RunTrapped(dialogs_, Translated(kExportErrorMessage), [this] {
        QString why;
        const std::optional<Basin> now = BasinOfInputs(why, true);
        const bool changed = saved_ ? now != saved_ : (now != Basin{} && !(now && now->surveys.empty() && now->levels.empty()));
        if (changed && dialogs_.AskYesNo(tr("The basin has changed. Save it?")))
            SaveBasinAs();
    });
}

// --- the surveys ---

void Form_Basin::ShowSurveys()
{
    const QSignalBlocker quiet(TableSurveys);
    TableSurveys->setRowCount(static_cast<int>(surveys_.size()));
    for (int r = 0; r < static_cast<int>(surveys_.size()); ++r) {
        const SurveyEntry& entry = surveys_[r];
        const QString ends = entry.end1 && entry.end2
                                 ? tr("%1 and %2").arg(QString::number(*entry.end1), QString::number(*entry.end2))
                                 : QString();
        const QString cells[] = {ToQString(entry.name), QFileInfo(NativeName(entry.file)).fileName(),
                                 ToQString(DateText(entry.date)), ends, SurveyFactsText(entry.facts)};
        for (int c = 0; c < kSurveyColumns; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c != kName && c != kDate)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c == kFile)
                item->setToolTip(NativeName(entry.file));
            TableSurveys->setItem(r, c, item);
        }
    }
    TableSurveys->resizeColumnsToContents();
    ShowOpenReport();
}

void Form_Basin::ShowOpenReport()
{
    const QString open = openReport_ ? openReport_() : QString();
    QString openOne;
    std::error_code failed;
    for (int r = 0; r < static_cast<int>(surveys_.size()); ++r) {
        const SurveyEntry& entry = surveys_[r];
        if (!open.isEmpty() && std::filesystem::equivalent(entry.file, PathOf(open), failed))
            openOne = tr("Survey %1, %2 of %3, is the report open in the main window.")
                          .arg(QString::number(r + 1), ToQString(SurveyLabel(entry)), ToQString(DateText(entry.date)));
    }
    LabelOpenReport->setText(openOne.isEmpty() ? tr("No survey is the report open in the main window.") : openOne);
}

std::filesystem::path Form_Basin::KeptSurveysFile() const
{
    return facts_.userConfigDirectory.empty() ? std::filesystem::path()
                                              : facts_.userConfigDirectory / kKeptSurveysFileName;
}

void Form_Basin::ComAddSurvey_Click()
{
    const QString open = openReport_ ? openReport_() : QString();
    const auto file = dialogs_.OpenFile(tr("Text (.txt)|*.txt"), open.isEmpty() ? QString() : QFileInfo(open).absolutePath(),
                                        tr("Add a survey"));
    if (!file)
        return;
    const std::filesystem::path path = PathOf(*file);
    std::vector<SurveyEntry> with = surveys_;
    with.push_back({path, {}, {}, {}, {}, {}});
    std::string twice = SameFileTwice(with);
    if (twice.empty() && after_)
        twice = AfterDredgingListed(with, after_->file);
    if (!twice.empty()) {
        dialogs_.Message(tr("The survey cannot be added."), QString::fromStdString(twice));
        return;
    }
    const auto suggested = SuggestedEnds(*file);
    if (!suggested)
        return;
    const std::optional<ColumnEndsChoice> suggestion = *suggested;
    const std::optional<KeptSurvey> kept =
        KeptSurveysFile().empty() ? std::nullopt : KeptSurveyOf(KeptSurveysFile(), path);
    ColumnEndsChoice given = recordEnds_ ? recordEnds_() : ColumnEndsChoice{};
    // Without a report cut in the main window, the last survey's ends, else
    // what Suggest finds: 0 and 0 cut no report.
    if (given == ColumnEndsChoice{}) {
        if (!surveys_.empty() && surveys_.back().end1 && surveys_.back().end2)
            given = {*surveys_.back().end1, *surveys_.back().end2};
        else if (suggestion)
            given = *suggestion;
    }
    if (kept && kept->end1 && kept->end2)
        given = {*kept->end1, *kept->end2};
    const QString name = QFileInfo(*file).fileName();
    const auto ends = AskColumnEnds(dialogs_, tr("Column ends of %1").arg(name), given, kLargestColumnEnd, suggestion);
    if (!ends || Closed())
        return;
    const HeaderFacts offered = OfferedBy(path);
    const auto facts = AskSurveyFacts(dialogs_, tr("What the numbers of %1 are").arg(name),
                                      kept ? kept->facts : SurveyFacts{}, kept.has_value(), offered);
    if (!facts || Closed())
        return;
    QString typed = offered.date ? ToQString(DateText(offered.date->fact)) : QString();
    std::optional<SurveyDate> date;
    while (!date) {
        const auto answer = dialogs_.AskFields(
            {tr("Survey date"), tr("The date %1 was surveyed").arg(name), {{tr("Date (YYYY-MM-DD)"), {}, typed, 0}}});
        if (!answer || Closed())
            return;
        typed = answer->front().text.trimmed();
        if (!(date = ParseSurveyDate(ToText(typed))))
            dialogs_.Message(DateMessage(typed), typed);
    }
    surveys_.push_back({path, *date, static_cast<std::int16_t>(ends->end1), static_cast<std::int16_t>(ends->end2),
                        *facts, {}});
    ShowSurveys();
    TableSurveys->setCurrentCell(static_cast<int>(surveys_.size()) - 1, kName);
    Rebuild();
}

void Form_Basin::ComRemoveSurvey_Click()
{
    const int row = TableSurveys->currentRow();
    if (row < 0 || row >= static_cast<int>(surveys_.size()))
        return;
    surveys_.erase(surveys_.begin() + row);
    ShowSurveys();
    Rebuild();
}

void Form_Basin::SurveyCell_Changed(QTableWidgetItem* item)
{
    const int row = item->row();
    if (row < 0 || row >= static_cast<int>(surveys_.size()))
        return;
    SurveyEntry& entry = surveys_[row];
    const QString typed = item->text().trimmed();
    if (item->column() == kName) {
        entry.name = ToText(typed);
    } else if (item->column() == kDate) {
        if (const std::optional<SurveyDate> date = ParseSurveyDate(ToText(typed))) {
            entry.date = *date;
        } else {
            dialogs_.Message(DateMessage(typed), typed);
            ShowSurveys();
            return;
        }
    }
    // The note on the open report names the survey as it is now.
    ShowOpenReport();
    Rebuild();
}

void Form_Basin::SurveyCell_Activated(int row, int column)
{
    if (row < 0 || row >= static_cast<int>(surveys_.size()))
        return;
    SurveyEntry& entry = surveys_[row];
    const QString name = QFileInfo(NativeName(entry.file)).fileName();
    if (column == kEnds) {
        const ColumnEndsChoice given{entry.end1.value_or(0), entry.end2.value_or(0)};
        const auto ends = AskColumnEnds(dialogs_, tr("Column ends of %1").arg(name), given, kLargestColumnEnd, std::nullopt);
        if (!ends || Closed())
            return;
        entry.end1 = static_cast<std::int16_t>(ends->end1);
        entry.end2 = static_cast<std::int16_t>(ends->end2);
    } else if (column == kFacts) {
        const auto facts = AskSurveyFacts(dialogs_, tr("What the numbers of %1 are").arg(name), entry.facts, true,
                                          OfferedBy(entry.file));
        if (!facts || Closed())
            return;
        entry.facts = *facts;
    } else {
        return;
    }
    ShowSurveys();
    Rebuild();
}

// --- the levels and the pay prism ---

void Form_Basin::ComAddLevel_Click()
{
    const int row = TableLevels->rowCount();
    TableLevels->insertRow(row);
    TableLevels->setCurrentCell(row, 0);
    TableLevels->setFocus();
    TableLevels->editItem(TableLevels->item(row, 0));
}

void Form_Basin::ComRemoveLevel_Click()
{
    const int row = TableLevels->currentRow();
    if (row < 0)
        return;
    TableLevels->removeRow(row);
    Rebuild();
}

std::optional<std::optional<ColumnEndsChoice>> Form_Basin::SuggestedEnds(const QString& file)
{
    const std::filesystem::path path = PathOf(file);
    try {
        auto read = RunLongCommand(*this, tr("Reading %1").arg(QFileInfo(file).fileName()), longWorkTiming_,
                                   [&](const AsideProgress& progress) {
                                       const Text text = ReadReportFile(path, progress);
                                       const auto outcome = SuggestColumnEnds(ReportLines(text));
                                       if (const auto* found = std::get_if<ColumnSuggestion>(&outcome))
                                           return std::optional(ColumnEndsChoice{found->end1, found->end2});
                                       return std::optional<ColumnEndsChoice>();
                                   });
        if (!read || Closed())
            return std::nullopt;
        return read;
    } catch (const FileError& error) {
        dialogs_.Message(Translated(kOpenErrorMessage), FileDetail(file, QString::fromLocal8Bit(error.what())));
        return std::nullopt;
    }
}

void Form_Basin::ComAfterDredging_Click()
{
    const QString open = openReport_ ? openReport_() : QString();
    const auto file = dialogs_.OpenFile(tr("Text (.txt)|*.txt"), open.isEmpty() ? QString() : QFileInfo(open).absolutePath(),
                                        tr("The survey after dredging"));
    if (!file)
        return;
    if (const std::string listed = AfterDredgingListed(surveys_, PathOf(*file)); !listed.empty()) {
        dialogs_.Message(tr("The survey after dredging cannot be used."), QString::fromStdString(listed));
        return;
    }
    // Its own column ends: a report of other columns was cut at the dredged survey's.
    const auto suggestion = SuggestedEnds(*file);
    if (!suggestion)
        return;
    const auto dredged = std::find_if(surveys_.rbegin(), surveys_.rend(),
                                      [](const SurveyEntry& entry) { return entry.end1 && entry.end2; });
    const ColumnEndsChoice given = dredged != surveys_.rend() ? ColumnEndsChoice{*dredged->end1, *dredged->end2}
                                   : *suggestion                ? **suggestion
                                                                : ColumnEndsChoice{};
    const auto ends = AskColumnEnds(dialogs_, tr("Column ends of %1").arg(QFileInfo(*file).fileName()), given,
                                    kLargestColumnEnd, *suggestion);
    if (!ends || Closed())
        return;
    after_ = AfterDredging{PathOf(*file), static_cast<std::int16_t>(ends->end1), static_cast<std::int16_t>(ends->end2)};
    ComClearAfter->setEnabled(true);
    LabelAfter->setText(tr("After dredging: %1").arg(QFileInfo(*file).fileName()));
    Rebuild();
}

void Form_Basin::ComClearAfter_Click()
{
    after_.reset();
    ComClearAfter->setEnabled(false);
    LabelAfter->clear();
    Rebuild();
}

// --- the units: a value typed stays the quantity it was ---

std::optional<LengthUnit> Form_Basin::LengthShown() const
{
    if (output_.length)
        return output_.length;
    return series_ ? series_->firstFacts.lengthUnit : (surveys_.empty() ? std::nullopt : surveys_.front().facts.lengthUnit);
}

std::optional<VolumeUnit> Form_Basin::VolumeShown() const
{
    if (output_.volume)
        return output_.volume;
    return series_ ? series_->firstFacts.volumeUnit : (surveys_.empty() ? std::nullopt : surveys_.front().facts.volumeUnit);
}

void Form_Basin::ShowUnitLabels()
{
    const std::optional<LengthUnit> length = LengthShown();
    const std::optional<VolumeUnit> volume = VolumeShown();
    const QString lengthName = length ? ToQString(FactsOf(*length).shown) : tr("units of the report");
    const QString volumeName = volume ? tr("%1 or %").arg(ToQString(FactsOf(*volume).shown)) : tr("or %");
    for (const auto& [label, isVolume] : lengthLabels_)
        label->setText(isVolume ? volumeName : (length ? lengthName : QString()));
    // The levels' unit in their column's heading: beside the buttons it widened the window past 1024.
    TableLevels->setHorizontalHeaderLabels(
        {tr("Name"), length ? tr("Elevation (%1)").arg(lengthName) : tr("Elevation")});
    LabelUnits->setText(length || volume ? tr("Tables in %1, %2")
                                               .arg(length ? lengthName : tr("the report's length"),
                                                    volume ? ToQString(FactsOf(*volume).shown) : tr("the report's volume"))
                                         : tr("Tables in the first survey's units"));
}

void Form_Basin::Typed_Change(const TextBox* box)
{
    if (showing_)
        return;
    if (box == TextTarget)
        typedTarget_ = {ToText(box->text().trimmed()), VolumeShown()};
    else if (const auto typed = typedLengths_.find(box); typed != typedLengths_.end())
        typed->second = {ToText(box->text().trimmed()), LengthShown()};
}

const TypedLength& Form_Basin::TypedOf(const TextBox* box) const { return typedLengths_.find(box)->second; }

// The elevation typed and its unit beside the cell's text, which shows it.
constexpr int kTypedRole = Qt::UserRole, kTypedUnitRole = Qt::UserRole + 1;

TypedLength Form_Basin::TypedLevel(const QTableWidgetItem& item) const
{
    const QVariant typed = item.data(kTypedRole);
    if (!typed.isValid())  // not typed since it was put there: of the unit shown
        return {ToText(item.text().trimmed()), LengthShown()};
    const QVariant unit = item.data(kTypedUnitRole);
    return {ToText(typed.toString()), unit.isValid() ? std::optional(static_cast<LengthUnit>(unit.toInt())) : std::nullopt};
}

void Form_Basin::SetTypedLevel(QTableWidgetItem& item, const TypedLength& typed) const
{
    item.setData(kTypedRole, ToQString(typed.text));
    item.setData(kTypedUnitRole, typed.unit ? QVariant(static_cast<int>(*typed.unit)) : QVariant());
}

int Form_Basin::DecimalsShown(int (VolumeRows::*of)() const) const
{
    int decimals = 0;
    if (series_)
        for (const SeriesMember& member : series_->surveys)
            decimals = std::max(decimals, (*member.rows.*of)());
    return decimals;
}

void Form_Basin::ShowTyped()
{
    showing_ = true;
    const std::optional<LengthUnit> length = LengthShown();
    for (const auto& [box, typed] : typedLengths_)
        box->setText(ToQString(ShownIn(typed, length, DecimalsShown(&VolumeRows::DepthDecimals))));
    TextTarget->setText(ToQString(ShownIn(typedTarget_, VolumeShown(), DecimalsShown(&VolumeRows::VolumeDecimals))));
    const QSignalBlocker quiet(TableLevels);
    for (int r = 0; r < TableLevels->rowCount(); ++r)
        if (QTableWidgetItem* item = TableLevels->item(r, 1))
            item->setText(ToQString(ShownIn(TypedLevel(*item), length, DecimalsShown(&VolumeRows::DepthDecimals))));
    showing_ = false;
}

void Form_Basin::ComUnits_Click()
{
    const std::optional<OutputUnits> units = AskOutputUnits(dialogs_, output_);
    if (!units || Closed() || *units == output_)
        return;
    // Each elevation keeps the unit it was typed in, also one put there by a list.
    {
        const QSignalBlocker quiet(TableLevels);
        for (int r = 0; r < TableLevels->rowCount(); ++r)
            if (QTableWidgetItem* item = TableLevels->item(r, 1))
                SetTypedLevel(*item, TypedLevel(*item));
    }
    output_ = *units;
    // Every length and volume typed is shown in the units shown now, and stays the quantity typed.
    ShowTyped();
    Rebuild();
}

}  // namespace korvane
