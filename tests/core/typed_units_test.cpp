// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "typed_units.h"

using namespace korvane;

namespace {

constexpr LengthUnit kLengths[] = {LengthUnit::Metre, LengthUnit::Foot, LengthUnit::UsSurveyFoot};
constexpr VolumeUnit kVolumes[] = {VolumeUnit::CubicMetre, VolumeUnit::CubicFoot,  VolumeUnit::CubicYard,
                                   VolumeUnit::AcreFoot,   VolumeUnit::Megalitre, VolumeUnit::MillionCubicMetres};

std::string Narrow(const Text& text) { return std::string(text.begin(), text.end()); }

}  // namespace

TEST(TypedUnits, AValueIsShownConvertedWithTheDigitsThatMatter)
{
    const struct {
        Text typed;
        std::optional<LengthUnit> from, to;
        int decimals;
        Text shown;
    } cases[] = {
        // Levels typed in m are not read as ft once the tables show ft.
        {u"96.5", LengthUnit::Metre, LengthUnit::Foot, 3, u"316.601"},
        // Ten significant digits did not fit the box: the table's decimals do.
        {u"-2", LengthUnit::Metre, LengthUnit::Foot, 3, u"-6.562"},
        {u"0.5", LengthUnit::Metre, LengthUnit::Foot, 3, u"1.64"},
        // A larger unit: one more decimal for each tenfold.
        {u"0.5", LengthUnit::Foot, LengthUnit::Metre, 3, u"0.1524"},
        {u"-3.5", LengthUnit::Metre, LengthUnit::UsSurveyFoot, 3, u"-11.483"},
        // More decimals typed than the table's are kept.
        {u"1.23456", LengthUnit::Metre, LengthUnit::Foot, 3, u"4.05039"},
        // In its own unit, with no unit known, or no number: as typed, to the letter.
        {u"96.50", LengthUnit::Metre, LengthUnit::Metre, 3, u"96.50"},
        {u"96.5", std::nullopt, LengthUnit::Foot, 3, u"96.5"},
        {u"96.5", LengthUnit::Metre, std::nullopt, 3, u"96.5"},
        {u"", LengthUnit::Metre, LengthUnit::Foot, 3, u""},
        {u"abc", LengthUnit::Metre, LengthUnit::Foot, 3, u"abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.typed));
        EXPECT_EQ(ShownIn(TypedLength{c.typed, c.from}, c.to, c.decimals), c.shown);
    }
    // A target of 200 m³ is not 200 acre-ft; a percent stays a percent.
    EXPECT_EQ(ShownIn(TypedVolume{u"200", VolumeUnit::CubicMetre}, VolumeUnit::AcreFoot, 1), u"0.16214");
    EXPECT_EQ(ShownIn(TypedVolume{u"200", VolumeUnit::CubicMetre}, VolumeUnit::MillionCubicMetres, 1), u"0.0002");
    EXPECT_EQ(ShownIn(TypedVolume{u"50%", VolumeUnit::CubicMetre}, VolumeUnit::AcreFoot, 1), u"50%");
}

TEST(TypedUnits, RoundTripsThroughEveryLengthUnitKeepTheQuantity)
{
    // Shown in another unit and back, a value was typed anew from its
    // rounded text: 0.5 m came back as 0.5000000002.
    for (const Text typed : {u"0.5", u"-1", u"-3.5", u"96.5", u"0.001"})
        for (const LengthUnit from : kLengths)
            for (const LengthUnit to : kLengths) {
                SCOPED_TRACE(Narrow(typed) + " " + FactsOf(from).name + " to " + FactsOf(to).name);
                const TypedLength kept{typed, from};
                const double there = *LengthIn(kept, to);
                // The tables take it exactly; the box shows it to its last decimal.
                EXPECT_EQ(there, *TypedNumber(typed) * LengthFactor(from, to));
                const Text shown = ShownIn(kept, to, 3);
                EXPECT_LE(shown.size(), 10u);
                const int decimals = shown.find(u'.') == Text::npos ? 0 : static_cast<int>(shown.size() - shown.find(u'.') - 1);
                EXPECT_LE(std::abs(*TypedNumber(shown) - there), 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9));
                // Back in its own unit it reads as typed, and is the number typed.
                EXPECT_EQ(ShownIn(kept, from, 3), typed);
                EXPECT_EQ(*LengthIn(kept, from), *TypedNumber(typed));
            }
}

TEST(TypedUnits, RoundTripsThroughEveryVolumeUnitKeepTheTarget)
{
    for (const VolumeUnit from : kVolumes)
        for (const VolumeUnit to : kVolumes) {
            SCOPED_TRACE(std::string(FactsOf(from).name) + " to " + FactsOf(to).name);
            const TypedVolume capacity{u"200", from}, percent{u"50%", from};
            // A capacity is converted exactly, a percent is of the first survey's in any unit.
            EXPECT_EQ(TargetIn(capacity, to)->value, 200 * VolumeFactor(from, to));
            EXPECT_FALSE(TargetIn(capacity, to)->percent);
            EXPECT_EQ(TargetIn(percent, to)->value, 50);
            EXPECT_TRUE(TargetIn(percent, to)->percent);
            EXPECT_EQ(ShownIn(percent, to, 1), u"50%");
            EXPECT_EQ(ShownIn(capacity, from, 1), u"200");
            const Text shown = ShownIn(capacity, to, 1);
            EXPECT_NEAR(*TypedNumber(shown) / (200 * VolumeFactor(from, to)), 1, 1e-3);
        }
    EXPECT_FALSE(TargetIn(TypedVolume{u"-5", VolumeUnit::CubicMetre}, VolumeUnit::AcreFoot));
}
