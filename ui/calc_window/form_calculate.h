// SPDX-License-Identifier: GPL-3.0-or-later
// Form_Calculate: depth against cumulative cut volume, rebuilt from the
// record table every time the window becomes active; beside the table the
// curve of the same rows, with read-offs of the volume at a depth and the
// depth at a volume, and an export of the table or the curve.
#pragma once

#include <QLabel>
#include <QPushButton>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app_facts.h"
#include "curve_view.h"
#include "depth_records.h"
#include "form.h"
#include "grid.h"
#include "interpolation.h"
#include "long_work.h"
#include "resize_rules.h"
#include "text_box.h"
#include "user_dialogs.h"
#include "volume_table.h"

namespace korvane {

class Form_Calculate : public Form {
    Q_OBJECT
public:
    // `reportFile` names the report the records came from, for the title
    // of an exported workbook.
    Form_Calculate(FormCollection& forms, const DepthRecords& depthRecords, UserDialogs& dialogs, AppFacts facts,
                   std::function<QString()> reportFile);

    // Fill Grid has replaced the record table: the next activation builds
    // the volume rows anew; until then the rows built last are the table's.
    void DepthRecordsReplaced() { recordsReplaced_ = true; }

    // When a long command lets the window repaint and shows its progress.
    void SetLongWorkTiming(LongWork::Timing timing) { longWorkTiming_ = timing; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void resizeEvent(QResizeEvent* event) override;

private:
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
    void ComExport_Click();

    QString DepthText(double depth) const;
    static QString VolumeText(double volume);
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
    ResizeRules resizeRules_;

    // Every row, as the grid shows them; only a sample of the curve is drawn.
    std::shared_ptr<const VolumeRows> volumeRows_;
    bool recordsReplaced_ = false;
    LongWork::Timing longWorkTiming_;
};

}  // namespace korvane
