// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "depth_records.h"
#include "levels.h"

using namespace korvane;

namespace {

// Records cut at 11 and 21 from "from > to, cut, fill" lines.
DepthRecords RecordsOf(const Text& lines)
{
    DepthRecords records;
    ExtractRecords(records, lines, 11, 21);
    return records;
}

}  // namespace

TEST(PayVolumes, BandsOfTheCut)
{
    // Three intervals of 10 each, from level 0 down to -3 (levels rising upwards).
    const DepthRecords up = RecordsOf(u" 0.0 > -1.0      10.0  1.0\r\n-1.0 > -2.0      10.0  0.0\r\n"
                                      u"-2.0 > -3.0      10.0  0.5\r\n");
    const struct {
        const char* what;
        PayPrism prism;
        std::vector<std::int64_t> bands;  // tenths
    } cases[] = {
        {"the edges on rows", {-1.0, std::nullopt, 1.0, DepthDirection::Up}, {100, 100, 100}},
        {"both edges inside one interval", {-1.25, std::nullopt, 0.5, DepthDirection::Up}, {125, 50, 125}},
        {"above the table", {5.0, std::nullopt, 1.0, DepthDirection::Up}, {0, 0, 300}},
        {"below the table", {-10.0, std::nullopt, 1.0, DepthDirection::Up}, {300, 0, 0}},
        {"advance maintenance", {-0.5, 1.0, 0.5, DepthDirection::Up}, {50, 100, 50, 100}},
    };
    for (const auto& c : cases) {
        const PayVolumes pay = PayVolumesOf(up, c.prism, NumberConvention::Point);
        EXPECT_EQ(pay.bandTenths, c.bands) << c.what;
        EXPECT_EQ(pay.totalTenths, 300) << c.what;
        EXPECT_EQ(pay.fillTenths, 15) << c.what;
    }
    // Depths growing downwards: deeper is the larger depth.
    const DepthRecords down = RecordsOf(u" 0.0 >  1.0      10.0  0.0\r\n 1.0 >  2.0      20.0  0.0\r\n");
    EXPECT_EQ(PayVolumesOf(down, {0.5, std::nullopt, 1.0, DepthDirection::Down}, NumberConvention::Point).bandTenths,
              (std::vector<std::int64_t>{50, 150, 100}));
    // The bands add up to the total, to the written decimal, whatever the rounding.
    const DepthRecords thirds = RecordsOf(u" 0.0 > -3.0      10.0  0.0\r\n");
    const PayVolumes split = PayVolumesOf(thirds, {-1.0, std::nullopt, 1.0, DepthDirection::Up}, NumberConvention::Point);
    EXPECT_EQ(split.bandTenths[0] + split.bandTenths[1] + split.bandTenths[2], split.totalTenths);
    EXPECT_EQ(PayBandNames({0, 1.0, 1.0, DepthDirection::Up}).size(), 4u);
}

TEST(Zones, BetweenNamedLevels)
{
    const std::vector<CurvePoint> curve = {{0, 0}, {1, 10}, {2, 30}, {4, 100}};
    const auto zones = ZonesOf(curve, {{u"Flood", 4}, {u"Dead", 0.5}, {u"Conservation", 3}}, 2.5);
    ASSERT_TRUE(std::holds_alternative<std::vector<Zone>>(zones));
    const auto& z = std::get<std::vector<Zone>>(zones);
    ASSERT_EQ(z.size(), 3u);
    EXPECT_EQ(z[0].name, u"Dead") << "sorted by level";
    EXPECT_EQ(z[0].bottom, 0);
    EXPECT_EQ(z[0].capacityTenths, 50) << "between rows";
    EXPECT_EQ(z[1].capacityTenths, 650 - 50);
    EXPECT_EQ(z[2].capacityTenths, 1000 - 650);
    EXPECT_EQ(z[0].capacityTenths + z[1].capacityTenths + z[2].capacityTenths, 1000) << "the total at the top";
    EXPECT_EQ(*z[0].storageTenths, 50) << "a zone below the water is full";
    EXPECT_EQ(*z[1].storageTenths, 475 - 50) << "the water inside the zone";
    EXPECT_EQ(*z[2].storageTenths, 0) << "a zone above the water is empty";
    EXPECT_EQ(std::get<Text>(ZonesOf(curve, {{u"Dead", 1}, {u"Surcharge", 5}}, std::nullopt)), u"Surcharge");
}
