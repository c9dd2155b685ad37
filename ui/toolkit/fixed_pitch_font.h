// The system's fixed-pitch font at a given size, for text whose columns
// must line up.
#pragma once

#include <QFontDatabase>

namespace korvane {

inline QFont FixedPitchFont(int points)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(points);
    return font;
}

}  // namespace korvane
