// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "typed_units.h"

using namespace korvane;

TEST(TypedUnits, AValueTypedStaysTheSameQuantity)
{
    const struct {
        Text typed;
        std::optional<LengthUnit> from, to;
        Text written;
    } cases[] = {
        // Levels typed in m are not read as ft once the tables show ft.
        {u"96.5", LengthUnit::Metre, LengthUnit::Foot, u"316.6010499"},
        {u" -3.5 ", LengthUnit::Metre, LengthUnit::Foot, u"-11.48293963"},
        {u"3.280839895", LengthUnit::Foot, LengthUnit::Metre, u"1"},
        // The same unit, no unit known, or no number: as typed.
        {u"96.5", LengthUnit::Metre, LengthUnit::Metre, u"96.5"},
        {u"96.5", std::nullopt, LengthUnit::Foot, u"96.5"},
        {u"96.5", LengthUnit::Metre, std::nullopt, u"96.5"},
        {u"", LengthUnit::Metre, LengthUnit::Foot, u""},
        {u"abc", LengthUnit::Metre, LengthUnit::Foot, u"abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypedLengthIn(c.typed, c.from, c.to), c.written);
    // A target of 200 m³ is not 200 acre-ft; a percent stays a percent.
    EXPECT_EQ(TypedVolumeIn(u"200", VolumeUnit::CubicMetre, VolumeUnit::AcreFoot), u"0.1621426388");
    EXPECT_EQ(TypedVolumeIn(u"50%", VolumeUnit::CubicMetre, VolumeUnit::AcreFoot), u"50%");
}
