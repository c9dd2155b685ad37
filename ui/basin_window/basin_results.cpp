// SPDX-License-Identifier: GPL-3.0-or-later
// The basin window's tables: the basin as its inputs give it, its series
// read, every table made and shown with its chart; the message strip; the
// basin file opened and saved; the report and the export.
#include <QAccessible>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSplitter>

#include <charconv>

#include "file_bytes.h"
#include "file_detail.h"
#include "form_basin.h"
#include "kept_surveys.h"
#include "level_list.h"
#include "long_command.h"
#include "messages.h"
#include "pdf_report.h"
#include "survey_facts_dialog.h"
#include "table_export.h"
#include "table_grid.h"
#include "text_conversion.h"
#include "translated.h"

namespace korvane {

namespace {

// ShowTables passes this limit to PointsToDraw for each survey's curve on the depth charts. The
// tables, and so the exports made from them, do not go through it.
constexpr std::size_t kMostPointsDrawn = 4000;

QString Trimmed(const TextBox* box) { return box->text().trimmed(); }

// A value as the basin file holds it, every digit kept: the tables made of
// it are those the file gives.
QString ExactText(double value)
{
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 gives "0.1". That is at most 24 characters, so 32 leave room and no error can arise.
    // It writes no closing null, hence the length taken from ptr.
    char text[32];
    return QString::fromLatin1(text, static_cast<int>(std::to_chars(text, text + sizeof text, value).ptr - text));
}

}  // namespace

// Collects each mistake instead of stopping at the first, and returns a basin only when there is
// none. With `asTyped` false the lengths are converted to the unit the tables show, for making the
// tables. With it true they stay in the unit they were typed in, which goes into typedUnits, for
// saving the basin and for noting its saved state.
std::optional<Basin> Form_Basin::BasinOfInputs(QString& why, bool asTyped) const
{
    Basin basin;
    QStringList mistakes;
    basin.surveys = surveys_;
    basin.output = output_;
    const std::optional<LengthUnit> shown = LengthShown();
    // As typed, a value keeps the unit it was typed in where the tables show another.
    const auto unitOf = [&](const auto& typed) {
        // No unit here means the unit the tables show. A depth typed in feet while the tables show
        // metres gives feet when `asTyped` is true, and nothing when it is false or when the two
        // units agree.
        return asTyped && typed.unit && shown && typed.unit != shown ? typed.unit : std::nullopt;
    };
    const auto number = [&](const TextBox* box, const QString& name,
                            std::optional<LengthUnit>* unit = nullptr) -> std::optional<double> {
        // An empty box is a value not given, which is no mistake. The caller's unit stays unset.
        if (Trimmed(box).isEmpty())
            return std::nullopt;
        // The value comes from the length as typed and not from the box's text, which may show it
        // converted and with the tables' decimals.
        const TypedLength& typed = TypedOf(box);
        const std::optional<double> value = LengthIn(typed, unitOf(typed) ? typed.unit : shown);
        if (!value)
            mistakes << tr("%1: type a number.").arg(name);
        if (unit)
            *unit = unitOf(typed);
        return value;
    };
    // The levels as typed are written in the first one's unit.
    std::optional<LengthUnit> levelUnit = shown;
    // The first row with an elevation decides for the whole list, as a basin has one levelUnit:
    // with a first level in feet and a second in metres, both are written in feet. The loop does
    // not run at all when `asTyped` is false.
    for (int r = 0; asTyped && r < TableLevels->rowCount(); ++r)
        if (const QTableWidgetItem* elevation = TableLevels->item(r, 1); elevation && !elevation->text().trimmed().isEmpty()) {
            levelUnit = TypedLevel(*elevation).unit ? TypedLevel(*elevation).unit : shown;
            break;
        }
    for (int r = 0; r < TableLevels->rowCount(); ++r) {
        // A row can have cells without an item; they read as empty.
        const auto cell = [&](int c) {
            const QTableWidgetItem* item = TableLevels->item(r, c);
            return item ? item->text().trimmed() : QString();
        };
        if (cell(0).isEmpty() && cell(1).isEmpty())
            continue;  // a row added and not yet typed
        const QTableWidgetItem* elevation = TableLevels->item(r, 1);
        const std::optional<double> level = elevation ? LengthIn(TypedLevel(*elevation), levelUnit) : std::nullopt;
        // A row filled in by half, or with an elevation that is no number, is a mistake, but the
        // rows after it are still read. The number in the message counts blank rows too, so it
        // matches the row seen in the table.
        if (cell(0).isEmpty() || !level) {
            mistakes << tr("Level list, row %1: give a name and an elevation, such as Flood and 4919.0.").arg(r + 1);
            continue;
        }
        basin.levels.push_back({ToText(cell(0)), *level});
    }
    // The unit is set only beside levels; a basin with an empty list names none.
    if (!basin.levels.empty())
        basin.levelUnit = levelUnit;
    TypedUnits& units = basin.typedUnits;
    basin.waterLevel = number(TextWaterLevel, tr("Water level"), &units.waterLevel);
    const std::optional<double> required = number(TextRequiredDepth, tr("Required depth"), &units.required);
    const std::optional<double> overdepth = number(TextOverdepth, tr("Overdepth"), &units.overdepth);
    const std::optional<double> advance = number(TextAdvanceMaintenance, tr("Advance maintenance"), &units.advance);
    // Zero passes: only a depth below zero is refused, and a box left empty is not looked at.
    for (const auto& [value, name] :
         {std::pair(overdepth, tr("Overdepth")), std::pair(advance, tr("Advance maintenance"))})
        if (value && *value < 0)
            mistakes << tr("%1: a depth below the required depth is never negative.").arg(name);
    // The pay prism needs both the required depth and the overdepth; advance maintenance may be
    // missing. A negative or unreadable value also ends in the second branch, so a required depth
    // of 10 with an overdepth of -1 gives two messages. The survey after dredging travels inside
    // `pay`, so a basin without a prism carries none.
    if (required && overdepth && *overdepth >= 0 && (!advance || *advance >= 0))
        basin.pay = BasinPay{PayPrism{*required, advance, *overdepth, DepthDirection::Up}, after_};
    else if (required || overdepth || advance)
        mistakes << tr("Pay volumes: give the required depth and the overdepth.");
    basin.reference = number(TextReference, tr("Reference elevation"), &units.reference);
    const std::optional<VolumeUnit> volume = VolumeShown();
    // The target is a volume, so its unit is compared with the volume unit shown and not with the
    // length unit.
    if (asTyped && typedTarget_.unit && volume && typedTarget_.unit != volume)
        units.target = typedTarget_.unit;
    // The condition both stores the target and tests it. An empty box is passed over before that,
    // so it leaves the target unset without a mistake; the projected date and the dry density work
    // the same way.
    if (!Trimmed(TextTarget).isEmpty() && !(basin.target = TargetIn(typedTarget_, units.target ? units.target : volume)))
        mistakes << tr("Target: type a capacity, or a percent of the first survey's such as 50%.");
    if (!Trimmed(TextProjectedDate).isEmpty()
        && !(basin.projectedDate = ParseSurveyDate(ToText(Trimmed(TextProjectedDate)))))
        mistakes << tr("Projected date: type it as YYYY-MM-DD, such as 2040-01-01.");
    if (!Trimmed(TextDryDensity).isEmpty()
        && !(basin.dryDensity = ParseDryDensity(Trimmed(TextDryDensity).toStdString())))
        mistakes << tr("Dry density: type it with its unit, such as 1200kg/m3 or 75.7lb/ft3.");
    // The step as typed, with its unit where the tables show another: its
    // depths are its own multiples converted, the very levels of the surveys.
    const TypedLength& step = TypedOf(TextStep);
    // The step is kept as text and only checked further down, so the basin holds the typed digits
    // and not a rounded number. Unlike the other lengths, it names its own unit whether `asTyped`
    // is true or not.
    basin.step = Text(TrimSpaces(step.text));
    if (step.unit && shown && step.unit != shown)
        basin.stepUnit = step.unit;
    // A percent of the first survey's capacity has no volume unit. This has to come after the
    // target is read, since only then is it known to be a percent.
    if (basin.target && basin.target->percent)
        units.target.reset();
    if (!basin.step.empty() && !ParseDepthStep(basin.step))
        mistakes << tr("Step: type a depth step, such as 0.5.");
    // `why` is written on success too, as an empty text, so callers may test either it or the
    // result.
    why = mistakes.join(QLatin1Char('\n'));
    if (!mistakes.isEmpty())
        return std::nullopt;
    return basin;
}

// Puts a whole basin into the window: first the members that have no box, then the boxes with
// their typed records, then the surveys and levels, and last the tables through Rebuild.
void Form_Basin::ShowBasin(const Basin& basin)
{
    // While this is set, a Rebuild asked for returns at once, so no tables are made from boxes
    // that are only partly filled.
    showing_ = true;
    surveys_ = basin.surveys;
    after_ = basin.pay ? basin.pay->after : std::nullopt;
    output_ = basin.output;
    // With seriesOf_ empty, the comparison in Rebuild always finds a difference. The reports are
    // thus read again even when the new basin lists the same surveys in the same units.
    series_.reset();
    seriesOf_.reset();
    // The file's values are of the units its tables show; the step may name its own.
    // Each value as typed, in the unit it names or the one the tables show.
    const std::optional<LengthUnit> shown = LengthShown();
    const TypedUnits& units = basin.typedUnits;
    const auto show = [&](TextBox* box, const std::optional<double>& value, std::optional<LengthUnit> unit) {
        // The record is set before the box, since setText sends textChanged at once. A missing
        // value leaves an empty text, which clears what an earlier basin left in the box.
        typedLengths_[box] = {value ? ToText(ExactText(*value)) : Text(), unit ? unit : shown};
        box->setText(ToQString(typedLengths_[box].text));
    };
    show(TextWaterLevel, basin.waterLevel, units.waterLevel);
    show(TextRequiredDepth, basin.pay ? std::optional(basin.pay->prism.required) : std::nullopt, units.required);
    show(TextOverdepth, basin.pay ? std::optional(basin.pay->prism.overdepth) : std::nullopt, units.overdepth);
    show(TextAdvanceMaintenance, basin.pay ? basin.pay->prism.advance : std::nullopt, units.advance);
    show(TextReference, basin.reference, units.reference);
    typedTarget_ = {basin.target ? SeriesTargetText(*basin.target) : Text(), units.target ? units.target : VolumeShown()};
    TextTarget->setText(ToQString(typedTarget_.text));
    TextProjectedDate->setText(basin.projectedDate ? ToQString(DateText(*basin.projectedDate)) : QString());
    TextDryDensity->setText(basin.dryDensity ? QString::fromStdString(DryDensityText(*basin.dryDensity)) : QString());
    // Only the record is set here and not the box's text. BasinOfInputs reads the step from the
    // record, so Rebuild can work before the box shows it.
    typedLengths_[TextStep] = {basin.step, basin.stepUnit ? basin.stepUnit : shown};
    ComClearAfter->setEnabled(after_.has_value());
    LabelAfter->setText(after_ ? tr("After dredging: %1").arg(QFileInfo(QString::fromStdU16String(after_->file.u16string())).fileName())
                               : QString());
    ShowSurveys();
    // The levels as written, in their unit: shown converted once the tables are read.
    ShowLevels(basin.levels, basin.levelUnit ? basin.levelUnit : shown);
    // This must be cleared before Rebuild, which would otherwise return without making anything.
    showing_ = false;
    Rebuild();
    // A step of another unit is shown converted, with the decimals of the tables now read.
    ShowTyped();
}

// Replaces the whole list. It makes no tables itself: both callers run Rebuild afterwards.
void Form_Basin::ShowLevels(const std::vector<NamedLevel>& levels, std::optional<LengthUnit> unit)
{
    // Keeps the table from sending a change for each cell filled in; the block ends with the
    // method.
    const QSignalBlocker quiet(TableLevels);
    TableLevels->setRowCount(static_cast<int>(levels.size()));
    for (int r = 0; r < static_cast<int>(levels.size()); ++r) {
        TableLevels->setItem(r, 0, new QTableWidgetItem(ToQString(levels[r].name)));
        auto* elevation = new QTableWidgetItem(ExactText(levels[r].level));
        // The cell carries its text and unit as a typed level, which BasinOfInputs converts from.
        // A later change of the units shown therefore starts from the value as given and adds no
        // rounding. The table owns the items it is handed.
        SetTypedLevel(*elevation, {ToText(elevation->text()), unit});
        TableLevels->setItem(r, 1, elevation);
    }
}

// Goes from the inputs to the tables in three steps: the inputs are read, then the series if it is
// out of date, then the tables are made and shown. A mistake or a cancelled step ends it early,
// with the tables of the last full run still in place.
void Form_Basin::Rebuild()
{
    if (showing_)
        return;
    QStringList lines;
    QString why;
    std::optional<Basin> basin = BasinOfInputs(why);
    if (!why.isEmpty())
        lines << why;
    // A single mistake is enough to end here, before any report is read; only the message strip
    // changes.
    if (!basin) {
        // What can be read is made all the same: the tables wait for the mistakes' mending.
        SetMessages(lines);
        return;
    }
    // The series is read again only when its surveys or the units changed.
    const std::pair<std::vector<SurveyEntry>, OutputUnits> of{surveys_, output_};
    // seriesOf_ holds the surveys and units the present series was read for. Changing a water
    // level or a step leaves both alike, so only the tables are made again and no report is read.
    if (of != seriesOf_) {
        auto loaded = RunLongCommand(*this, tr("Reading the surveys"), longWorkTiming_,
                                     [&](const AsideProgress& progress) {
                                         return BasinSeries(surveys_, output_, progress);
                                     });
        // The window may have been closed while the reading ran, so this is checked before its
        // members are touched. seriesOf_ is left as it was, and the next Rebuild tries the reading
        // again.
        if (!loaded || Closed())
            return;  // cancelled: the tables stay as they were
        series_.reset();
        seriesWhy_.clear();
        // The reading gives either a series or the reason there is none. In the second case
        // series_ stays empty and the reason goes to the maker of the tables.
        if (Text* cannot = std::get_if<Text>(&*loaded))
            seriesWhy_ = std::move(*cannot);
        else
            series_ = std::make_shared<const Series>(std::move(std::get<Series>(*loaded)));
        // Set after a failed reading as well, so the same surveys are not read again at each edit.
        // A report mended on disk is read once the surveys or units change or ShowBasin runs.
        seriesOf_ = of;
        ShowUnitLabels();
    }
    std::vector<NamedLevel> levels = basin->levels;
    // The work uses these local copies. The shared pointer keeps the series alive until the tables
    // are made, even if series_ is replaced meanwhile.
    const std::shared_ptr<const Series> series = series_;
    const Text seriesWhy = seriesWhy_;
    auto made = RunLongCommand(*this, tr("Making the basin's tables"), longWorkTiming_, [&](const AsideProgress&) {
        return maker_.Make(series, seriesWhy, *basin, levels);
    });
    // made_ is replaced only below this check, so a cancelled run leaves it in step with the pages
    // on show.
    if (!made || Closed())
        return;
    made_ = std::move(*made);
    ShowTables();
}

// Table i of made_, page i and row i of the list belong together by position alone, here and in
// the report and the export. A new table must take the same place in all three.
void Form_Basin::ShowTables()
{
    QStringList lines;
    for (const Text& said : made_.defaults)
        lines << ToQString(said);
    const QString open = openReport_ ? openReport_() : QString();
    for (std::size_t i = 0; i < made_.tables.size(); ++i) {
        const BasinTable& table = made_.tables[i];
        const QString name = QString::fromUtf8(BasinTableName(table.kind));
        TablePage& page = pages_[i];
        QListWidgetItem* listed = ListTables->item(static_cast<int>(i));
        if (table.rows) {
            ShowTextTable(*page.grid, table.rows);
            // A note is said in the strip and beside the table's name: a line
            // of its own above the chart made every page, so the window, higher.
            page.why->clear();
            page.why->hide();
            page.splitter->show();
            listed->setText(name);
            if (!table.note.empty())
                lines << tr("%1: %2").arg(name, ToQString(table.note));
        } else {
            ShowTextTable(*page.grid, nullptr);
            page.why->setText(tr("%1 cannot be made: %2").arg(name, Translated(table.why.c_str())));
            page.why->show();
            page.splitter->hide();
            listed->setText(NotMade(name));
            lines << tr("%1: %2").arg(name, Translated(table.why.c_str()));
        }
        // For a table that could not be made, the tip is taken from the label, so the label's text
        // has to be set before this.
        listed->setToolTip(table.rows ? ToQString(table.note) : page.why->text());
    }
    // Drops lines that are equal as a whole and keeps the first of them, so the order stays:
    // defaults, then notes and reasons in the order of the tables.
    lines.removeDuplicates();
    QString why;
    // The inputs are read here only for their mistakes, which go to the top of the strip.
    BasinOfInputs(why);
    if (!why.isEmpty())
        lines.prepend(why);
    SetMessages(lines);

    // Every survey's curve and the levels on the depth charts; the capacity against the date.
    Charted charting{series_, {}};
    QString ignored;
    // Read without `asTyped`, the levels are in the unit shown, as the depth axis is. While there
    // is a mistake in the inputs, no level lines are drawn.
    if (const std::optional<Basin> basin = BasinOfInputs(ignored))
        for (const NamedLevel& level : basin->levels)
            charting.levels.append({ToQString(level.name), level.level});
    const std::optional<UnitHeadings> units =
        series_ ? HeadingsOf(series_->firstFacts, series_->output) : std::nullopt;
    QList<QPointF> points, line;
    // Without a result over time both lists stay empty, and setting them below clears the chart.
    // This chart is set on each call, before the early return that spares the depth charts.
    if (made_.overTime) {
        for (const auto& [year, capacity] : made_.overTime->surveys)
            points.append(QPointF(year, capacity));
        for (const auto& [year, capacity] : made_.overTime->line)
            line.append(QPointF(year, capacity));
    }
    for (TablePage& page : pages_)
        if (page.overTime) {
            page.overTime->SetYTitle(tr("Capacity") + (units ? ToQString(units->volumeUnit) : QString()));
            page.overTime->SetPoints(points, line, tr("Surveys"), tr("Projection"));
        }
    // The depth charts depend only on the series and the levels. An edit to the target or the dry
    // density, for example, ends here without the curves being thinned and set again.
    if (charting == charted_)
        return;
    charted_ = charting;
    QList<CurveView::NamedPoints> curves;
    QString firstName;
    std::shared_ptr<const VolumeRows> firstRows;
    if (series_)
        for (const SeriesMember& member : series_->surveys) {
            const QString named = tr("%1 %2").arg(ToQString(SurveyLabel(member.entry)), ToQString(DateText(member.entry.date)));
            // The first survey becomes the chart's main curve and the others its named curves: of
            // three surveys, one goes into firstRows and two into `curves`.
            if (!firstRows) {
                firstName = named;
                firstRows = member.rows;
                continue;
            }
            CurveView::NamedPoints drawn{named, {}};
            for (const CurvePoint& p : PointsToDraw(member.rows->Curve(), kMostPointsDrawn))
                drawn.points.append(QPointF(p.depth, p.volume));
            curves.append(drawn);
        }
    QList<QPointF> drawn;
    if (firstRows)
        for (const CurvePoint& p : PointsToDraw(firstRows->Curve(), kMostPointsDrawn))
            drawn.append(QPointF(p.depth, p.volume));
    for (TablePage& page : pages_)
        if (page.curve) {
            // Without a series the chart gets no points, 0 decimals and plain axis titles, so the
            // curve of an earlier basin does not stay.
            page.curve->SetPoints(drawn, firstRows ? firstRows->DepthDecimals() : 0, 1);
            page.curve->SetAxisTitles(units ? ToQString(units->level) : tr("Depth"),
                                      units ? tr("Volume") + ToQString(units->volumeUnit) : tr("Volume"));
            page.curve->SetSeriesCurves(firstName, curves);
            page.curve->SetLevelLines(charting.levels);
        }
}

void Form_Basin::SetMessages(const QStringList& lines)
{
    const QString text = lines.join(QLatin1Char('\n'));
    // Rebuild runs often with the same outcome; returning here keeps a screen reader from being
    // told the same text again.
    if (text == LabelMessages->text())
        return;
    LabelMessages->setText(text);
    LabelMessages->setAccessibleDescription(text);
    // An empty text hides the strip. The event below has to follow the new description, as a
    // screen reader asks for it on being told.
    messageStrip_->setVisible(!text.isEmpty());
    // A screen reader tells what is new.
    QAccessibleEvent event(LabelMessages, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

// --- the basin file ---

std::vector<std::filesystem::path> Form_Basin::FilesRead(const std::filesystem::path& saved) const
{
    // Gathers the files that a save is checked against through RefusedAsRead or RunExport. `saved`
    // is the window's own file of the kind being written: the basin, survey list and level list
    // each pass theirs, while the report and the export pass none.
    std::vector<std::filesystem::path> others = ReportAndSettingsFiles(openReport_ ? openReport_() : QString(), facts_);
    others.insert(others.end(), {basinFile_, surveyList_, levelList_});
    return FilesTheBasinReads(surveys_, after_, std::move(others), saved);
}

// Returns true once the basin is shown. A file that cannot be read arrives as an exception and one
// with wrong content as a BasinFileError with its line; both give a message and leave the window
// as it was.
bool Form_Basin::OpenBasinFile(const QString& file)
{
    std::variant<Basin, BasinFileError> read;
    try {
        read = ReadBasin(PathOf(file));
    } catch (const FileError& error) {
        dialogs_.Message(Translated(kOpenErrorMessage), FileDetail(file, QString::fromLocal8Bit(error.what())));
        return false;
    }
    if (const auto* mistake = std::get_if<BasinFileError>(&read)) {
        dialogs_.Message(tr("The basin file cannot be used."),
                         tr("%1: line %2: %3")
                             .arg(QDir::toNativeSeparators(file), QString::number(mistake->line),
                                  QString::fromStdString(mistake->reason)));
        return false;
    }
    basinFile_ = PathOf(file);
    ShowCaption();
    // Facts found for a survey without any are no change of the basin: closing asks nothing.
    Basin basin = std::move(std::get<Basin>(read));
    // The facts are filled in before ShowBasin, so the series is read with them, and before saved_
    // is taken, so they belong to the saved state.
    basin.surveys = WithKeptFacts(std::move(basin.surveys), KeptSurveysFile());
    ShowBasin(basin);
    QString why;
    // Read back from the boxes as typed, so that a later reading of untouched inputs gives an
    // equal basin. If the inputs hold a mistake there is nothing to read back, and the basin from
    // the file stands in.
    saved_ = BasinOfInputs(why, true);
    if (!saved_)
        saved_ = std::move(basin);
    return true;
}

void Form_Basin::ComOpenBasin_Click()
{
    const QString folder = basinFile_.empty() ? SaveDialogFolder(openReport_ ? openReport_() : QString())
                                              : QFileInfo(QString::fromStdU16String(basinFile_.u16string())).absolutePath();
    // A basin file may be named as any text file is, as examples/basin.txt is.
    const auto file = dialogs_.OpenFile(tr("Basin|*.basin *.txt|All files|*"), folder, tr("Open a basin"));
    if (file)
        OpenBasinFile(*file);
}

// Returns true only after the file is written. With a mistake in the inputs, a cancelled dialog, a
// refused name or a failed write it returns false, and basinFile_ and saved_ keep their values.
bool Form_Basin::SaveBasinAs()
{
    QString why;
    // As typed, so the file keeps a depth given in feet in feet even while the tables show metres.
    const std::optional<Basin> basin = BasinOfInputs(why, true);
    if (!basin) {
        dialogs_.Message(tr("The basin cannot be saved."), why);
        return false;
    }
    const QString initial = basinFile_.empty()
                                ? QDir(SaveDialogFolder(openReport_ ? openReport_() : QString())).filePath(QStringLiteral("basin.basin"))
                                : QString::fromStdU16String(basinFile_.u16string());
    const auto choice = dialogs_.SaveFile({tr("Basin (*.basin *.txt)"), tr("All files (*)")}, initial, tr("Save the basin"));
    // The name is checked before anything is written: saving over a survey report the basin reads
    // would destroy its data.
    if (!choice || RefusedAsRead(dialogs_, choice->fileName, FilesRead(basinFile_)))
        return false;
    try {
        WriteBasin(PathOf(choice->fileName), *basin);
    } catch (const FileError& error) {
        dialogs_.Message(Translated(kExportErrorMessage), FileDetail(choice->fileName, QString::fromLocal8Bit(error.what())));
        return false;
    }
    basinFile_ = PathOf(choice->fileName);
    ShowCaption();
    // The very basin that was written becomes the saved state, not a new reading of the boxes.
    saved_ = basin;
    return true;
}

void Form_Basin::ComSaveBasin_Click() { SaveBasinAs(); }

// --- the survey list and the level list ---

QString Form_Basin::ListFolder() const
{
    return basinFile_.empty() ? SaveDialogFolder(openReport_ ? openReport_() : QString())
                              : QFileInfo(QString::fromStdU16String(basinFile_.u16string())).absolutePath();
}

void Form_Basin::ComOpenSurveyList_Click()
{
    const auto file = dialogs_.OpenFile(tr("Survey list (.csv)|*.csv"), ListFolder(), tr("Open a survey list"));
    if (!file)
        return;
    std::variant<std::vector<SurveyEntry>, SurveyListError> read;
    try {
        read = ReadSurveyList(PathOf(*file));
    } catch (const FileError& error) {
        dialogs_.Message(Translated(kOpenErrorMessage), FileDetail(*file, QString::fromLocal8Bit(error.what())));
        return;
    }
    if (const auto* mistake = std::get_if<SurveyListError>(&read)) {
        // A mistake that belongs to no single row has row 0, and the message then leaves the row
        // out.
        const QString where = mistake->row > 0 ? tr("row %1: ").arg(mistake->row) : QString();
        dialogs_.Message(tr("The survey list cannot be used."),
                         QDir::toNativeSeparators(*file) + QStringLiteral(": ") + where
                             + QString::fromStdString(mistake->reason));
        return;
    }
    // The list replaces the surveys and leaves the other inputs alone. saved_ is not touched, so
    // the basin file still counts as holding the earlier surveys. Rebuild sees that surveys_
    // differs from seriesOf_ and reads the reports.
    surveys_ = WithKeptFacts(Unlisted(std::get<std::vector<SurveyEntry>>(read)), KeptSurveysFile());
    surveyList_ = PathOf(*file);
    ShowSurveys();
    Rebuild();
}

void Form_Basin::ComSaveSurveyList_Click()
{
    const auto choice = dialogs_.SaveFile({tr("Survey list (*.csv)")}, QDir(ListFolder()).filePath(QStringLiteral("surveys.csv")),
                                          tr("Save the survey list"));
    if (!choice || RefusedAsRead(dialogs_, choice->fileName, FilesRead(surveyList_)))
        return;
    try {
        // Writes surveys_ directly, so a mistake in one of the boxes does not stop this save as it
        // stops that of the level list.
        WriteSurveyList(PathOf(choice->fileName), surveys_);
    } catch (const FileError& error) {
        dialogs_.Message(Translated(kExportErrorMessage), FileDetail(choice->fileName, QString::fromLocal8Bit(error.what())));
        return;
    }
    surveyList_ = PathOf(choice->fileName);
}

void Form_Basin::ComOpenLevels_Click()
{
    const auto file = dialogs_.OpenFile(tr("Level list (.csv)|*.csv"), ListFolder(), tr("Open a level list"));
    if (!file)
        return;
    std::variant<std::vector<NamedLevel>, LevelListError> read;
    try {
        read = ReadLevelList(PathOf(*file), LengthShown());
    } catch (const FileError& error) {
        dialogs_.Message(Translated(kOpenErrorMessage), FileDetail(*file, QString::fromLocal8Bit(error.what())));
        return;
    }
    if (const auto* mistake = std::get_if<LevelListError>(&read)) {
        dialogs_.Message(tr("The level list cannot be used."),
                         tr("%1: row %2: %3")
                             .arg(QDir::toNativeSeparators(*file), QString::number(mistake->row),
                                  QString::fromStdString(mistake->reason)));
        return;
    }
    // The unit must be the one given to ReadLevelList above, since it is recorded with each cell
    // as the unit of its digits.
    ShowLevels(std::get<std::vector<NamedLevel>>(read), LengthShown());
    levelList_ = PathOf(*file);
    // ShowLevels fills the table with its signals blocked, so the new levels reach the tables only
    // through this call.
    Rebuild();
}

void Form_Basin::ComSaveLevels_Click()
{
    QString why;
    // BasinOfInputs gives a whole basin or none, so a mistake in another box, such as the target,
    // also stops this save. Read without `asTyped`, the levels are in the unit shown, which is the
    // unit WriteLevelList is told.
    const std::optional<Basin> basin = BasinOfInputs(why);
    if (!basin) {
        dialogs_.Message(tr("The level list cannot be saved."), why);
        return;
    }
    const auto choice = dialogs_.SaveFile({tr("Level list (*.csv)")}, QDir(ListFolder()).filePath(QStringLiteral("levels.csv")),
                                          tr("Save the level list"));
    if (!choice || RefusedAsRead(dialogs_, choice->fileName, FilesRead(levelList_)))
        return;
    try {
        WriteLevelList(PathOf(choice->fileName), basin->levels, LengthShown());
    } catch (const FileError& error) {
        dialogs_.Message(Translated(kExportErrorMessage), FileDetail(choice->fileName, QString::fromLocal8Bit(error.what())));
        return;
    }
    levelList_ = PathOf(choice->fileName);
}

// --- the report and the export ---

void Form_Basin::ComReport_Click()
{
    // Brings the tables up to date with the inputs first. If that stops at a mistake, the tables
    // are those last made, and the mistake is among the report's facts through the strip's text.
    Rebuild();
    const QString base = basinFile_.empty() ? QStringLiteral("basin")
                                            : QFileInfo(QString::fromStdU16String(basinFile_.u16string())).completeBaseName();
    RunExport(*this, longWorkTiming_, dialogs_, {ExportFormat::Pdf},
              QDir(SaveDialogFolder(openReport_ ? openReport_() : QString())).filePath(base + QStringLiteral(".pdf")),
              [&](const QString& fileName, ExportFormat) -> ExportJob {
                  PdfReport pdf;
                  pdf.title = basinFile_.empty() ? tr("Basin")
                                                 : QFileInfo(QString::fromStdU16String(basinFile_.u16string())).fileName();
                  for (const SurveyEntry& survey : surveys_)
                      pdf.facts << tr("Survey of %1: %2 (%3)")
                                       .arg(ToQString(DateText(survey.date)), ToQString(SurveyLabel(survey)),
                                            SurveyFactsText(survey.facts));
                  QString mistakes;
                  // The inputs are listed only when all of them can be read; otherwise the strip's
                  // lines below tell what is wrong.
                  if (const std::optional<Basin> basin = BasinOfInputs(mistakes))
                      for (const Text& line : BasinInputLines(*basin, LengthShown(), VolumeShown()))
                          pdf.facts << ToQString(line);
                  // What the strip says: the defaults chosen and why a table is missing.
                  for (const QString& line : LabelMessages->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                      pdf.facts << line;
                  pdf.facts << tr("Date: %1").arg(QDate::currentDate().toString(Qt::ISODate));
                  bool first = true;
                  for (std::size_t i = 0; i < made_.tables.size(); ++i) {
                      // A table that was not made gets no section; its reason is already among the
                      // facts taken from the strip.
                      if (!made_.tables[i].rows)
                          continue;
                      const TablePage& page = pages_[i];
                      QPicture picture;
                      // A page has a depth curve, a chart over time or neither. In the last case,
                      // or when the chart has no points, the picture stays empty.
                      if (page.curve)
                          picture = page.curve->Picture(PdfCurveSize(logicalDpiX()));
                      else if (page.overTime && !page.overTime->Points().isEmpty())
                          picture = ChartPicture(*page.overTime, PdfCurveSize(logicalDpiX()));
                      // The first table that was made takes the report's main place and the others
                      // follow as sections. If table 0 could not be made, table 1 leads.
                      if (first) {
                          pdf.curve = picture;
                          pdf.table = TableOfGrid(*page.grid);
                          first = false;
                          continue;
                      }
                      PdfSection section;
                      section.title = QString::fromUtf8(BasinTableName(made_.tables[i].kind));
                      section.picture = picture;
                      section.table = TableOfGrid(*page.grid);
                      pdf.more.push_back(std::move(section));
                  }
                  pdf.pageNumber = tr("Page %1 of %2");
                  // The job holds its own copy of the finished report and reads no widget while it
                  // writes. It is mutable because the progress is set in that copy.
                  return [fileName, pdf](const ExportProgress& progress) mutable {
                      pdf.table.progress = progress;
                      return WritePdfReport(fileName, pdf);
                  };
              },
              {tr("Report"), tr("Writing the report %1")}, FilesRead());
}

void Form_Basin::ComExport_Click()
{
    Rebuild();
    const int shown = ListTables->currentRow();
    // The list's row is used as the table's kind, so the rows must keep the order of
    // BasinTableKind. The name also gives the file offered: "Some Table" becomes some-table.csv.
    const QString name = QString::fromUtf8(BasinTableName(static_cast<BasinTableKind>(shown)));
    RunExport(*this, longWorkTiming_, dialogs_, SaveDialogFormats(false),
              QDir(SaveDialogFolder(openReport_ ? openReport_() : QString()))
                  .filePath(name.toLower().replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".csv")),
              [&](const QString& fileName, ExportFormat kind) -> ExportJob {
                  // A format that holds several sheets gets each table that was made, whichever is
                  // on show. The other formats get only the table chosen in the list.
                  if (FactsOf(kind).severalSheets) {
                      std::vector<NamedTable> sheets;
                      for (std::size_t i = 0; i < made_.tables.size(); ++i)
                          if (made_.tables[i].rows)
                              sheets.push_back({BasinTableName(made_.tables[i].kind), TableOfGrid(*pages_[i].grid)});
                      return [fileName, kind, sheets](const ExportProgress& progress) mutable {
                          for (auto& sheet : sheets)
                              sheet.table.progress = progress;
                          return WriteWorkbookFile(fileName, kind, sheets, "basin");
                      };
                  }
                  // The table is copied out of its grid here, when the job is made, so the writing
                  // itself does not touch the window.
                  return [fileName, kind, table = TableOfGrid(*pages_[shown].grid),
                          sheet = name.toStdString()](const ExportProgress& progress) mutable {
                      table.progress = progress;
                      return WriteTableFile(fileName, kind, table, sheet, "basin");
                  };
              },
              ExportWordsOfExport(), FilesRead());
}

}  // namespace korvane
