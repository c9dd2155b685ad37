// SPDX-License-Identifier: GPL-3.0-or-later
// Form_Calculate: depth against cumulative cut volume, rebuilt from the
// record table every time the window becomes active; beside the table the
// curve of the same rows, with read-offs of the volume at a depth and the
// depth at a volume, and an export of the table or the curve. A step adds
// the capacity table at regular depths; another report compared adds the
// two surveys side by side and its curve; a PDF report carries them away.
#pragma once

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app_facts.h"
#include "capacity_tables.h"
#include "curve_view.h"
#include "depth_records.h"
#include "form.h"
#include "grid.h"
#include "header_facts.h"
#include "interpolation.h"
#include "kept_surveys.h"
#include "long_work.h"
#include "resize_rules.h"
#include "survey_facts.h"
#include "text_box.h"
#include "column_ends_dialog.h"
#include "user_dialogs.h"
#include "volume_table.h"

namespace korvane {

class Form_Calculate : public Form {
    Q_OBJECT
public:
    // `reportFile` names the report the records came from, for the title
    // of an exported workbook.
    // `recordEnds` gives the column ends the records were cut at.
    Form_Calculate(FormCollection& forms, const DepthRecords& depthRecords, UserDialogs& dialogs, AppFacts facts,
                   std::function<QString()> reportFile, std::function<ColumnEndsChoice()> recordEnds = {},
                   std::function<void()> openBasin = {});

    // Fill Grid has replaced the record table: the next activation builds
    // the volume rows anew; until then the rows built last are the table's.
    void DepthRecordsReplaced() { recordsReplaced_ = true; }

    // When a long command lets the window repaint and shows its progress.
    void SetLongWorkTiming(LongWork::Timing timing) { longWorkTiming_ = timing; }

    // The files the window reads, which nothing saved replaces, but
    // `replaced`: a file a Save… writes anew.
    std::vector<std::filesystem::path> FilesRead(const std::filesystem::path& replaced = {}) const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A chart is a few hundred pixels wide; more points than this only slow
    // its drawing.
    static constexpr std::size_t kMostPointsDrawn = 4000;

    void SetupGrid();
    // Clears the grid and fills it from the record table, and the curve
    // from the same rows; the grid is left as it was when cancelled.
    enum class Rebuilt { Built, NoValidData, Cancelled };
    Rebuilt RebuildVolumeRows();
    // The rows shown, for reading off; none before the first rebuild.
    const std::vector<CurvePoint>& CurveRows() const;

    void TextVolumeAtDepth_Change();
    void TextDepthAtVolume_Change();
    void Curve_PointerAt(std::optional<double> depth);
    // `table` is the grid whose own export was asked for; by default the
    // table shown.
    void ComExport_Click(const Grid* table = nullptr);
    void TextStep_Change();
    void ComCompare_Click();
    void ComClearComparison_Click();
    void ComReport_Click();
    // The open report's survey facts, and the units the tables are in: each
    // change builds the tables anew, as an activation does.
    void ComSurveyFacts_Click();
    void ComUnits_Click();
    // The facts kept for the report the records came from, taken once the
    // records come from another report.
    void TakeReportFacts();
    // Where the facts are kept; empty where the user has no configuration folder.
    std::filesystem::path KeptSurveysFile() const;
    void KeepFacts(const QString& file, const SurveyFacts& facts, std::optional<ColumnEndsChoice> ends);
    // The units the tables are written in: those chosen, else the report's.
    OutputUnits Output() const;
    // The headings with the units shown; nothing where no fact is given.
    std::optional<UnitHeadings> Headings() const;
    void ShowUnitHeadings();
    // What a report's header offers; nothing where it cannot be read.
    static HeaderFacts OfferedBy(const std::filesystem::path& file);
    static QString BothOrNeitherDatum();

    // A report read aside for a survey: its text and the column ends
    // suggested for it; nothing when cancelled or failed, once told.
    struct ReadSurvey {
        Text text;
        std::optional<ColumnEndsChoice> suggestion;
    };
    std::optional<ReadSurvey> ReadSurveyReport(const QString& file);
    // The ends a survey is cut at: kept for it, else the records', as the user says.
    std::optional<ColumnEndsChoice> AskSurveyEnds(const QString& file, const std::optional<KeptSurvey>& kept,
                                                  std::optional<ColumnEndsChoice> suggestion);

    // The other survey compared with this one: its file, the column ends
    // it was cut at, and its volume rows.
    // `raw` are its rows in its own units, `rows` in the tables' units.
    struct ComparedSurvey {
        QString file;
        ColumnEndsChoice ends;
        std::shared_ptr<const VolumeRows> rows;
        SurveyFacts facts;
        std::shared_ptr<const VolumeRows> raw;
        bool decimalCommas = false;
    };
    // The compared survey's rows in the tables' units, converted aside;
    // false where its units are not given to convert (once told) or the
    // user cancelled.
    bool ConvertCompared(ComparedSurvey& survey);
    // Reads, cuts and sums the report chosen to compare with, asking for
    // its column ends; nothing when cancelled or refused, once told why.
    std::optional<ComparedSurvey> LoadComparedSurvey(const QString& file);
    // A compared survey's facts asked, starting from `given`; the header's
    // units are offered unless facts are kept for it (`kept`).
    std::optional<SurveyFacts> AskComparedFacts(const QString& file, const SurveyFacts& given, bool kept);
    // Cuts and sums a compared survey's report text and converts its rows;
    // nothing when cancelled or refused, once told why.
    std::optional<ComparedSurvey> SumComparedSurvey(const QString& file, Text text, ColumnEndsChoice ends,
                                                    const SurveyFacts& facts);
    // Why a compared survey of `facts` cannot stand beside the open report
    // in the tables' units (no units to convert from, a datum for one of
    // them only); empty where it can.
    QString ComparedLacks(const SurveyFacts& facts) const;
    // The compared survey follows the open report's facts and the units
    // just changed. Where it lacks a fact it now needs it is asked for its
    // facts as Compare… asks them; cancelled, or lacking still, the
    // comparison is cleared, once told. Cancelled: the user stopped its
    // reading or conversion, and the comparison stays as it was.
    enum class Followed { Followed, Cleared, Cancelled };
    Followed FollowCompared();
    // The step and comparison tables of the rows shown, made anew when the
    // rows, the step or the compared survey changed since they were made.
    // Cancelled, and NoOverlap when `refuseNoOverlap`, leave them as they were.
    // A cancel is final: an activation (`activated`) never makes again the
    // tables it cancelled; a change of what they are made from does.
    enum class Made { Made, Cancelled, NoOverlap };
    Made RebuildCapacityTables(bool refuseNoOverlap = false, bool activated = false);
    void ShowCapacityTables();
    // Moves to the next (or previous) table of the tabs shown.
    void StepTable(int by);
    // A window about its first size grows when the tables first appear.
    void GrowForTables();
    // The grid the exports and the report take by default: the step or
    // comparison table in front, else the volume table.
    const Grid& TableShown() const;
    QString ReportName() const;
    // Every table made from what its inputs give now, before it is written;
    // false where the user cancelled, and then nothing is written.
    bool TablesFollowInputs();
    // The folder a save dialog starts in: the report's where a file can be
    // saved there, else the user's documents.
    QString SaveFolder() const;

    QString DepthText(double depth) const;
    QString VolumeText(double volume) const;
    // The words for a read-off of the number typed: the volume at a depth,
    // or the depth at a volume.
    QString ReadOffText(const QString& typed, bool volumeAtDepth) const;

    const DepthRecords& depthRecords_;
    UserDialogs& dialogs_;
    const AppFacts facts_;
    std::function<QString()> reportFile_;
    Grid* MSFlexGrid1 = nullptr;
    CurveView* Curve = nullptr;
    QLabel* LabelPointer = nullptr;
    TextBox* TextVolumeAtDepth = nullptr;
    QLabel* LabelVolumeAtDepth = nullptr;
    TextBox* TextDepthAtVolume = nullptr;
    QLabel* LabelDepthAtVolume = nullptr;
    QPushButton* ComExport = nullptr;
    TextBox* TextStep = nullptr;
    QPushButton* ComCompare = nullptr;
    QPushButton* ComClearComparison = nullptr;
    QPushButton* ComReport = nullptr;
    QPushButton* ComSurveyFacts = nullptr;
    QPushButton* ComUnits = nullptr;
    QPushButton* ComBasin = nullptr;
    QLabel* LabelCapacity = nullptr;
    QTabWidget* TabsCapacity = nullptr;
    Grid* GridSteps = nullptr;
    Grid* GridComparison = nullptr;
    ResizeRules resizeRules_;
    std::function<ColumnEndsChoice()> recordEnds_;
    std::function<void()> openBasin_;

    // Every row, as the grid shows them; only a sample of the curve is drawn.
    std::shared_ptr<const VolumeRows> volumeRows_;
    bool recordsReplaced_ = false;
    LongWork::Timing longWorkTiming_;

    // The open report's facts, as kept for factsReport_ (factsKept_) or
    // given since; the units chosen; whether its cut volumes look like
    // decimal commas read with the full stop.
    SurveyFacts reportFacts_;
    QString factsReport_;
    bool factsKept_ = false;
    OutputUnits outputUnits_;
    bool commaWarning_ = false;

    std::optional<ComparedSurvey> compared_;
    std::shared_ptr<const TextRows> steps_, comparison_;
    // What the capacity tables were made from.
    struct CapacityInputs {
        std::shared_ptr<const VolumeRows> volumes;
        Text step;
        std::shared_ptr<const VolumeRows> compared;
        bool operator==(const CapacityInputs&) const = default;
    };
    CapacityInputs capacityInputs_;
    std::optional<CapacityInputs> cancelledInputs_;

};

}  // namespace korvane
