// SPDX-License-Identifier: GPL-3.0-or-later
// Form_Korvane, the main window: the report box under its ruler, the two
// column markers, the record grid and the commands.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <array>
#include <cstdint>
#include <optional>

#include "app_facts.h"
#include "colour_bar.h"
#include "depth_records.h"
#include "form.h"
#include "long_work.h"
#include "grid.h"
#include "multi_line_text_box.h"
#include "resize_rules.h"
#include "scroll_bar.h"
#include "text_box.h"
#include "column_ends_dialog.h"
#include "user_dialogs.h"

namespace korvane {

class Form_Basin;
class Form_Calculate;

class Form_Korvane : public Form {
    Q_OBJECT
public:
    Form_Korvane(FormCollection& forms, DepthRecords& depthRecords, UserDialogs& dialogs, AppFacts facts);

    // The column end of marker i (1 or 2) and whether a marker has been
    // changed since the settings were read.
    std::int16_t ColumnEnd(int i) const { return columnEnd_[static_cast<std::size_t>(i - 1)]; }
    bool SettingsChanged() const { return settingsChanged_; }

    // Opens a report without the dialog (a path given at start-up), exactly
    // as the open button opens the file chosen in it.
    void OpenReportFile(const QString& fileName);
    // Shows the basin window, one for the program, with the basin file
    // opened in it where one is given.
    void ShowBasin(const QString& basinFile = {});

    // When a long command lets the window repaint and shows its progress.
    void SetLongWorkTiming(LongWork::Timing timing) { longWorkTiming_ = timing; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    void Form_Load() override;
    void Form_Unload() override;

private:
    // Column markers.
    void HScrollCol_Change(int i);
    void TextCol_Change(int i);
    double MarkerLeft(double columnEnd) const;
    void PlaceBar(int i, double columnEnd);

    // Moving the markers directly; every move goes through the scroll bar.
    void MoveMarker(int i, int columnEnd);
    void FrameCol_DragStarted(int i);
    void FrameCol_Dragged(int i, double x);
    void FrameCol_DragCancelled(int i);
    void TextRuler_Pressed(double x);
    void TextRuler_PressedMove(double x);
    void TextCol_Step(int i, int delta);
    void ComSuggest_Click();
    void UpdateCutPreview();
    // Bars back on their boundaries after the report box moved or scrolled.
    void ReplaceBars();
    // Lays the window out for its size and font: the resize rules, the
    // record grid's columns, the bars.
    void ApplyResizeRules();
    void SetRecordColumnWidths();

    // Commands.
    void ComOpen_Click();
    void ComFillGrid_Click();
    void Com_Calculate_Click();
    void ComSaveSettings_Click();
    // Reads a report into the report box, as the open button does.
    void OpenReport(const QString& fileName);
    void ComExport_Click();

    TextBox& TextCol(int i) const { return *textCol_[static_cast<std::size_t>(i - 1)]; }
    HScrollBar& HScrollCol(int i) const { return *hScrollCol_[static_cast<std::size_t>(i - 1)]; }
    ColourBar& FrameCol(int i) const { return *frameCol_[static_cast<std::size_t>(i - 1)]; }

    void BuildControls();
    void LoadWindow();

    FormCollection& forms_;
    DepthRecords& depthRecords_;
    UserDialogs& dialogs_;
    const AppFacts facts_;

    QPushButton* ComOpen = nullptr;
    QPushButton* ComSaveSettings = nullptr;
    MultiLineTextBox* TextRuler = nullptr;
    MultiLineTextBox* TextEdit = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    std::array<ColourBar*, 2> frameCol_{};
    std::array<TextBox*, 2> textCol_{};
    std::array<HScrollBar*, 2> hScrollCol_{};
    QPushButton* ComFillGrid = nullptr;
    Grid* MSFlexGrid1 = nullptr;
    QPushButton* Com_Calculate = nullptr;
    QPushButton* ComSuggest = nullptr;
    QPushButton* ComExport = nullptr;
    QString reportFile_;  // the report last opened, for exported files' titles
    bool opening_ = false;  // a report is going into the box; another must wait
    LongWork::Timing longWorkTiming_;
    QPointer<Form_Calculate> calculation_;
    QPointer<Form_Basin> basin_;
    // The column ends the records were cut at by the last Fill Grid.
    ColumnEndsChoice recordEnds_;
    ResizeRules resizeRules_;
    std::array<int, 2> dragStart_{0, 0};  // each marker's column end when its drag began
    int rulerMarker_ = 1;                // the marker a press on the ruler moves
    std::array<std::optional<double>, 2> barColumn_;  // where each bar was placed, once it was

    std::array<std::int16_t, 2> columnEnd_{0, 0};
    bool settingsChanged_ = false;
};

}  // namespace korvane
