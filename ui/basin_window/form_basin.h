// SPDX-License-Identifier: GPL-3.0-or-later
// Form_Basin: a basin's surveys, levels and pay prism with the choices its
// tables are made with, always in view above the tables; the tables in a
// list beside them, each with its chart, and a strip of what was said of
// them on top. It holds its own basin: the report open in the main window
// may be one of its surveys, and another report opened there changes
// nothing in it. The basin is opened from and saved to a basin file.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app_facts.h"
#include "basin_file.h"
#include "basin_tables.h"
#include "column_ends_dialog.h"
#include "curve_view.h"
#include "form.h"
#include "grid.h"
#include "long_work.h"
#include "text_box.h"
#include "time_chart.h"
#include "typed_units.h"
#include "user_dialogs.h"

class QGridLayout;
class QScrollArea;
class QSplitter;

namespace korvane {

class Form_Basin : public Form {
    Q_OBJECT
public:
    // `openReport` names the report open in the main window, `recordEnds`
    // the column ends it is cut at: what a survey added is offered first.
    Form_Basin(FormCollection& forms, UserDialogs& dialogs, AppFacts facts, std::function<QString()> openReport,
               std::function<ColumnEndsChoice()> recordEnds = {});

    void SetLongWorkTiming(LongWork::Timing timing) { longWorkTiming_ = timing; }
    // Opens the basin file, told where it cannot be used; false then.
    bool OpenBasinFile(const QString& file);
    // The basin as its inputs give it now, in the units the tables show,
    // or `asTyped` (as a basin file keeps it: each value as typed, with its
    // unit where that is not the tables'); nothing, with why in `why`, where
    // one cannot be read.
    std::optional<Basin> BasinOfInputs(QString& why, bool asTyped = false) const;
    // The files the basin reads, which nothing saved replaces but `saved`
    // over itself.
    std::vector<std::filesystem::path> FilesRead(const std::filesystem::path& saved = {}) const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

private:
    QWidget* MakeSurveysGroup();
    QWidget* MakeLevelsGroup();
    QWidget* MakeChoicesGroup();
    QWidget* MakeResults();
    TextBox* Box(QGridLayout& fields, int cell, const char* objectName, const QString& name, QLabel*& unit);
    QPushButton* Button(const char* objectName, const QString& text, const QString& name,
                        void (Form_Basin::*handler)());

    void ComAddSurvey_Click();
    void ComRemoveSurvey_Click();
    void SurveyCell_Changed(QTableWidgetItem* item);
    void SurveyCell_Activated(int row, int column);
    void ComOpenSurveyList_Click();
    void ComSaveSurveyList_Click();
    void ComOpenLevels_Click();
    void ComSaveLevels_Click();
    void ComAddLevel_Click();
    void ComRemoveLevel_Click();
    void ComAfterDredging_Click();
    // The column ends Suggest finds in `file`, read aside: none where it finds
    // none; nothing at all where the file cannot be read (told) or the reading is cancelled.
    std::optional<std::optional<ColumnEndsChoice>> SuggestedEnds(const QString& file);
    void ComClearAfter_Click();
    void ComUnits_Click();
    void ComOpenBasin_Click();
    void ComSaveBasin_Click();
    void ComReport_Click();
    void ComExport_Click();
    // Saves to a file the user chooses; false where cancelled or failed.
    bool SaveBasinAs();

    // The basin's inputs shown from `basin`, as a basin file gives them.
    void ShowBasin(const Basin& basin);
    void ShowSurveys();
    // Which survey, if any, is the report open in the main window, with its name and date as they stand.
    void ShowOpenReport();
    // The levels, each elevation typed in `unit`.
    void ShowLevels(const std::vector<NamedLevel>& levels, std::optional<LengthUnit> unit);
    // Where the facts the calculation window keeps for each report are;
    // empty where the user has no configuration folder.
    std::filesystem::path KeptSurveysFile() const;
    // Where the lists' dialogs start: the basin file's folder, else the open report's.
    QString ListFolder() const;
    // The length unit the tables show: the one chosen, else the first survey's.
    std::optional<LengthUnit> LengthShown() const;
    std::optional<VolumeUnit> VolumeShown() const;
    void ShowUnitLabels();
    // The box's value as typed, kept as the quantity it is: typed now in the units shown.
    void Typed_Change(const TextBox* box);
    // Every typed value shown in the units the tables show now.
    void ShowTyped();
    // The decimals the tables write levels (or volumes) with: the most of any survey's.
    int DecimalsShown(int (VolumeRows::*of)() const) const;
    // A length box's value as typed; nothing where it is empty.
    const TypedLength& TypedOf(const TextBox* box) const;
    // A level's elevation as typed, kept with its cell.
    TypedLength TypedLevel(const QTableWidgetItem& item) const;
    void SetTypedLevel(QTableWidgetItem& item, const TypedLength& typed) const;
    // Every table made anew from what the inputs give now.
    void Rebuild();
    void ShowTables();
    void SetMessages(const QStringList& lines);
    // The caption names the basin file once there is one.
    void ShowCaption();
    // A table's name in the list where it cannot be made.
    static QString NotMade(const QString& name);
    // Moves to the next (or previous) table of the list.
    void StepTable(int by);

    UserDialogs& dialogs_;
    const AppFacts facts_;
    std::function<QString()> openReport_;
    std::function<ColumnEndsChoice()> recordEnds_;
    LongWork::Timing longWorkTiming_;

    QTableWidget* TableSurveys = nullptr;
    QLabel* LabelOpenReport = nullptr;
    QTableWidget* TableLevels = nullptr;
    TextBox* TextWaterLevel = nullptr;
    TextBox* TextRequiredDepth = nullptr;
    TextBox* TextOverdepth = nullptr;
    TextBox* TextAdvanceMaintenance = nullptr;
    QLabel* LabelAfter = nullptr;
    QPushButton* ComClearAfter = nullptr;
    TextBox* TextReference = nullptr;
    TextBox* TextTarget = nullptr;
    TextBox* TextProjectedDate = nullptr;
    TextBox* TextDryDensity = nullptr;
    TextBox* TextStep = nullptr;
    QLabel* LabelUnits = nullptr;
    QLabel* LabelMessages = nullptr;
    QScrollArea* messageStrip_ = nullptr;
    QListWidget* ListTables = nullptr;
    QStackedWidget* PagesTables = nullptr;
    // The unit beside each box that takes a length or a volume.
    std::vector<std::pair<QLabel*, bool>> lengthLabels_;  // true: a volume
    // What each length box holds as typed, and the target: the boxes show
    // them in the units shown, the tables take them converted exactly.
    std::map<TextBox*, TypedLength, std::less<>> typedLengths_;
    TypedVolume typedTarget_;

    struct TablePage {
        QLabel* why = nullptr;
        QSplitter* splitter = nullptr;
        CurveView* curve = nullptr;
        TimeChart* overTime = nullptr;
        Grid* grid = nullptr;
    };
    std::vector<TablePage> pages_;

    std::vector<SurveyEntry> surveys_;  // as listed
    std::optional<AfterDredging> after_;
    OutputUnits output_;
    std::filesystem::path basinFile_;  // the file it was opened from or saved to
    std::filesystem::path surveyList_, levelList_;  // the lists opened or saved, likewise
    std::optional<Basin> saved_;       // the basin as that file holds it
    bool showing_ = false;             // inputs being filled in: no rebuild for each
    // The series as read last, and what it was read from.
    std::shared_ptr<const Series> series_;
    Text seriesWhy_;
    std::optional<std::pair<std::vector<SurveyEntry>, OutputUnits>> seriesOf_;
    BasinTableMaker maker_;  // makes again only the tables whose inputs changed
    BasinTables made_;
    // What the charts show: a rebuild that changes none of it leaves them as
    // they are, since setting five curves of a million points takes a while.
    struct Charted {
        std::weak_ptr<const Series> series;  // that very series, even once let go
        QList<QPair<QString, double>> levels;
        bool operator==(const Charted& other) const
        {
            return !series.owner_before(other.series) && !other.series.owner_before(series) && levels == other.levels;
        }
    };
    std::optional<Charted> charted_;
};

}  // namespace korvane
