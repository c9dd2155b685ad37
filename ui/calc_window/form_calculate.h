// SPDX-License-Identifier: GPL-3.0-or-later
// Form_Calculate: depth against cumulative cut volume, rebuilt from the
// record table every time the window becomes active.
#pragma once

#include "app_facts.h"
#include "depth_records.h"
#include "form.h"
#include "grid.h"
#include "user_dialogs.h"

namespace korvane {

class Form_Calculate : public Form {
    Q_OBJECT
public:
    Form_Calculate(FormCollection& forms, const DepthRecords& depthRecords, UserDialogs& dialogs, AppFacts facts);

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void SetupGrid();
    // Clears the grid and fills it from the record table; false on no valid data.
    bool RebuildVolumeRows();

    const DepthRecords& depthRecords_;
    UserDialogs& dialogs_;
    const AppFacts facts_;
    Grid* MSFlexGrid1 = nullptr;
};

}  // namespace korvane
