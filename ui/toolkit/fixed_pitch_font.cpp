// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixed_pitch_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>

// Resources of a static library are registered by hand.
static void RegisterFontResource() { Q_INIT_RESOURCE(fonts); }

namespace korvane {

namespace {

// The usual fixed fonts of Windows, macOS and Linux desktops.
const char* const kCandidates[] = {"Consolas", "Lucida Console", "Courier New", "Menlo", "DejaVu Sans Mono",
                                   "Liberation Mono", "Noto Mono"};

// Loads the built-in font on the first call and keeps its family name, since a static's
// initialiser runs only once. A failed load is remembered too and is not retried.
QString ShippedFamily()
{
    static const QString family = [] {
        // Must come before the font is added, or the resource path would not be found.
        RegisterFontResource();
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/korvane/fonts/DejaVuSansMono.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

// The font system's own claim is not enough, so the widths are measured as well.
bool Usable(const QFont& font) { return QFontInfo(font).fixedPitch() && HasEqualAdvances(font); }

}  // namespace

bool HasEqualAdvances(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const QString sample = QStringLiteral("0123456789 >.-+ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const qreal advance = metrics.horizontalAdvance(sample.front());
    // Each character is compared exactly with the width of the first, so a single deviation
    // rejects the font.
    for (const QChar c : sample)
        if (metrics.horizontalAdvance(c) != advance)
            return false;
    // Widths that are all zero are equal too, but useless for columns.
    return advance > 0;
}

QFont ShippedFixedPitchFont(int points)
{
    QFont font(ShippedFamily(), points);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

// Tries the system's fixed font, then the known families in order, and takes the first that
// passes. The built-in fallback is returned without being measured.
QFont FixedPitchFont(int points)
{
    QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    system.setPointSize(points);
    if (Usable(system))
        return system;
    for (const char* family : kCandidates) {
        QFont font{QLatin1String(family), points};
        font.setStyleHint(QFont::Monospace);
        // A family the system lacks is silently replaced; only a real match counts.
        if (QFontInfo(font).family().compare(QLatin1String(family), Qt::CaseInsensitive) == 0 && Usable(font))
            return font;
    }
    return ShippedFixedPitchFont(points);
}

}  // namespace korvane
