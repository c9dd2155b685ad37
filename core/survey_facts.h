// SPDX-License-Identifier: GPL-3.0-or-later
// What a survey's report leaves unsaid: the datum its depths are measured
// from and which way, the units of its depths and volumes, and whether its
// numbers are written with decimal commas. With them a survey's depths
// become elevations and its volumes any unit; without them every table is
// the report's own numbers.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text.h"

namespace korvane {

enum class LengthUnit { Metre, Foot, UsSurveyFoot };
enum class VolumeUnit { CubicMetre, CubicFoot, CubicYard, AcreFoot, Megalitre, MillionCubicMetres };

struct LengthUnitFacts {
    LengthUnit unit;
    const char* name;     // on the command line and in a survey list
    const char16_t* shown; // in headings
    double metres;        // one unit in metres
};
struct VolumeUnitFacts {
    VolumeUnit unit;
    const char* name;
    const char16_t* shown;
    double cubicMetres;
};

inline constexpr double kFootMetres = 0.3048;
inline constexpr double kUsSurveyFootMetres = 1200.0 / 3937.0;
inline constexpr LengthUnitFacts kLengthUnits[] = {
    {LengthUnit::Metre, "m", u"m", 1.0},
    {LengthUnit::Foot, "ft", u"ft", kFootMetres},
    {LengthUnit::UsSurveyFoot, "ftUS", u"ftUS", kUsSurveyFootMetres},
};
inline constexpr VolumeUnitFacts kVolumeUnits[] = {
    {VolumeUnit::CubicMetre, "m3", u"m³", 1.0},
    {VolumeUnit::CubicFoot, "ft3", u"ft³", kFootMetres * kFootMetres * kFootMetres},
    {VolumeUnit::CubicYard, "yd3", u"yd³", 27 * kFootMetres * kFootMetres * kFootMetres},
    {VolumeUnit::AcreFoot, "acre-ft", u"acre-ft", 43560 * kFootMetres * kFootMetres * kFootMetres},
    {VolumeUnit::Megalitre, "ML", u"ML", 1e3},
    {VolumeUnit::MillionCubicMetres, "Mm3", u"Mm³", 1e6},
};

const LengthUnitFacts& FactsOf(LengthUnit unit);
const VolumeUnitFacts& FactsOf(VolumeUnit unit);
std::optional<LengthUnit> LengthUnitNamed(std::string_view name);
std::optional<VolumeUnit> VolumeUnitNamed(std::string_view name);
// The names there are, for a message: "m, ft, ftUS".
std::string LengthUnitNames();
std::string VolumeUnitNames();

// The factor that turns a number in `from` into one in `to`.
double LengthFactor(LengthUnit from, LengthUnit to);
double VolumeFactor(VolumeUnit from, VolumeUnit to);
// The unit of a volume per length (a step table's mean area) as headings
// show it: m², ft², acre where it has a name of its own, else "yd³/ft".
Text AreaUnitShown(LengthUnit length, VolumeUnit volume);

// Up: depths are levels that rise upwards (-5.000 below 0.000), so an
// elevation is datum + depth; down: depths grow downwards from the datum,
// an elevation is datum - depth.
enum class DepthDirection { Up, Down };
// A level's height: it grows upwards whichever way the levels run, so of
// two levels the one of greater height lies above. Every rule that says
// higher, lower, top or bottom asks it.
inline double HeightOf(double level, DepthDirection levels) { return levels == DepthDirection::Down ? -level : level; }
// Point: 16.0 and 1,234.5; comma: 16,0 and 1.234,5.
enum class NumberConvention { Point, Comma };

// The words a survey list and the kept facts write them with.
const char* DirectionName(DepthDirection direction);   // "up", "down"
std::optional<DepthDirection> DirectionNamed(std::string_view name);
const char* ConventionName(NumberConvention convention);  // "point", "comma"
std::optional<NumberConvention> ConventionNamed(std::string_view name);

struct SurveyFacts {
    std::optional<double> datum;  // in the length unit
    DepthDirection direction = DepthDirection::Up;
    Text datumName;
    std::optional<LengthUnit> lengthUnit;
    std::optional<VolumeUnit> volumeUnit;
    NumberConvention convention = NumberConvention::Point;
    bool operator==(const SurveyFacts&) const = default;
};

// The units every table of a run is written in; a unit not chosen is the
// first report's. `volumeDecimals` caps the decimals of converted volumes,
// mean areas and rates where the user asks for fewer than the report's
// resolution gives (DecimalsFor).
inline constexpr int kMostVolumeDecimals = 15;  // the most a user may ask for
struct OutputUnits {
    std::optional<LengthUnit> length;
    std::optional<VolumeUnit> volume;
    std::optional<int> volumeDecimals = std::nullopt;
    bool operator==(const OutputUnits&) const = default;
};

// How many decimals a quantity is written with in the unit of its table:
// enough for one unit of the last decimal the report writes it with (0.1
// of its own unit), `factor` times that in the unit written, to show:
// 0.1 m³ takes 5 in acre-ft, 7 in Mm³; never fewer than one, so a factor
// of 1 keeps the "#.0" of the volume table. Where the quantity is converted
// (a factor other than 1), at most `most` when the user asks for fewer.
int DecimalsFor(double factor, std::optional<int> most = std::nullopt);

// How a survey's depths and volumes become the tables' numbers: the depth
// shifted to the datum and turned, then scaled; the volume scaled. The
// output units given must be reachable: a unit out needs its unit in.
struct SurveyConversion {
    bool elevations = false;  // depths become elevations on a datum
    double datum = 0;
    double depthSign = 1;      // -1 for depths that grow downwards
    // Which way the levels the tables show run: elevations rise upwards
    // whichever way the depths grew; depths stay depths, running as the
    // survey's do.
    DepthDirection levels = DepthDirection::Up;
    double lengthFactor = 1;
    double volumeFactor = 1;
    // What the converted volumes and mean areas are written with (DecimalsFor).
    int volumeDecimals = 1;
    int areaDecimals = 1;
    bool Changes() const { return elevations || depthSign != 1 || lengthFactor != 1 || volumeFactor != 1; }
    double Level(double depth) const { return ((elevations ? datum : 0) + depthSign * depth) * lengthFactor; }
    double Volume(double volume) const { return volume * volumeFactor; }
};
// Which way the tables' levels run: elevations rise upwards whatever way
// the survey's depths grow; depths run as the report writes them.
DepthDirection ShownDirection(const SurveyFacts& facts);
// Nothing where an output unit is chosen that the survey's unit is not
// given for: it cannot be converted. Depths that grow downwards keep their
// sign without a datum (they stay depths).
std::optional<SurveyConversion> ConversionOf(const SurveyFacts& facts, const OutputUnits& output);

// The headings of the level and volume columns: "Elevation (ft, NAVD88)",
// "Depth (m)", "Volume (acre-ft)"; the bare "Depth" and "Volume" where
// nothing is known. `output` is what the tables are written in.
struct UnitHeadings {
    Text level;     // "Depth", "Elevation (m)"
    Text volumeUnit; // " (acre-ft)" or empty
    Text areaUnit;   // " (acre)" or empty
    Text lengthUnit; // " m" or empty
};
// Nothing where no fact of any survey of the table is given: the tables
// keep the headings they have always had.
std::optional<UnitHeadings> HeadingsOf(const SurveyFacts& facts, const OutputUnits& output);
// A level as a message names it: "0.000 m", or "0.000" where the tables
// have no length unit.
Text LevelNamed(double level, int decimals, const std::optional<UnitHeadings>& units);
// Whether any fact is given that changes a table's numbers or headings.
bool AnyFact(const SurveyFacts& facts);

// A number field read with the comma convention, as the point convention
// writes it: "1.234,5" gives "1234.5", "-0,5" gives "-0.5", "16,0" gives
// "16.0", "1,234.5" gives "1.234" (the full stop after the decimal comma
// ends the number). Text before or after the number is kept as it stands,
// so a field reads as it did where it holds no number.
void CommaToPoint(TextView field, Text& out);
Text CommaToPoint(TextView field);

// Whether a report read with the point looks written with decimal commas:
// more than half of its records that hold anything write a depth or a
// volume as digits, a comma and digits ("-4,750", "16,0"), the digits
// before the comma perhaps grouped in threes by full stops ("1.000,0"),
// and no field holds any other full stop ("16.0", "1,234.5"). Counted
// record by record (initial depth, end depth, cut and fill volume), in
// pieces that are added up.
class DecimalCommaTally {
public:
    template <typename Char>
    void Add(std::basic_string_view<Char> initialDepth, std::basic_string_view<Char> endDepth,
             std::basic_string_view<Char> cutVolume, std::basic_string_view<Char> fillVolume)
    {
        // One full stop decides it: nothing after it can change the answer.
        if (fullStop_)
            return;
        bool filled = false, comma = false;
        for (const std::basic_string_view<Char> given : {initialDepth, endDepth, cutVolume, fillVolume}) {
            const auto field = TrimSpaces(given);
            if (field.empty())
                continue;
            filled = true;
            const bool commaNumber = IsCommaNumber(field);
            if (!commaNumber && field.find(Char('.')) != field.npos) {
                fullStop_ = true;
                return;
            }
            comma = comma || commaNumber;
        }
        filled_ += filled ? 1 : 0;
        commas_ += comma ? 1 : 0;
    }
    void Add(const DecimalCommaTally& other)
    {
        filled_ += other.filled_;
        commas_ += other.commas_;
        fullStop_ = fullStop_ || other.fullStop_;
    }
    bool Looks() const { return !fullStop_ && filled_ > 0 && commas_ * 2 > filled_; }
    // Whether the answer is no whatever more fields say.
    bool Decided() const { return fullStop_; }

private:
    // "-4,750", "16,0", "1.000,0", "12.345.678,9"; not "1.5,0" nor "1,234.5".
    template <typename Char>
    static bool IsCommaNumber(std::basic_string_view<Char> field)
    {
        std::size_t i = field[0] == Char('-') ? 1 : 0;
        const auto digits = [&] {
            const std::size_t from = i;
            while (i < field.size() && field[i] >= Char('0') && field[i] <= Char('9'))
                ++i;
            return i - from;
        };
        const std::size_t first = digits();
        if (first == 0)
            return false;
        while (i < field.size() && field[i] == Char('.')) {
            ++i;
            if (first > 3 || digits() != 3)
                return false;
        }
        return i < field.size() && field[i] == Char(',') && (++i, digits() > 0) && i == field.size();
    }

    std::size_t filled_ = 0, commas_ = 0;
    bool fullStop_ = false;
};
// The tally of the records given, each its four fields in that order.
bool LooksLikeDecimalCommas(const std::vector<std::array<TextView, 4>>& records);

}  // namespace korvane
