/*
 * Condenses a loaded placement into figures for display and turns numbers and points into text.
 * SummarizePlacement copies the figures and converts the two angles from radians to degrees,
 * leaving the placement untouched. FormatPointText builds on FormatShortestNumber for each
 * coordinate.
 */
#include "locate/placement_summary.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace lx3d {

PlacementSummary SummarizePlacement(const DataSetPlacement& placement)
{
    const RegistrationTransform& t = placement.registration;
    PlacementSummary summary;
    summary.source = placement.load.source;
    summary.registered = placement.load.registered;
    summary.locationType = placement.record.locationType;
    summary.headingDegrees = t.headingAngle * 180.0 / std::numbers::pi;
    summary.tiltDegrees = t.tiltAngle * 180.0 / std::numbers::pi;
    summary.scale = t.scale;
    summary.photoBase = t.photoBase;
    summary.modelBase = t.modelBase;
    return summary;
}

std::string FormatShortestNumber(double value)
{
    char buffer[400];
    const double magnitude = std::fabs(value);
    // Fixed notation would spell out very small or very large magnitudes in hundreds of digits.
    const bool fixed = std::isfinite(value) && (magnitude == 0.0 || (magnitude >= 1e-6 && magnitude < 1e15));
    // 500000 lies within the fixed range and prints in full, whereas 1e15 is just outside it and
    // comes out as 1e+15. Infinities and NaN also take the second call.
    const auto [end, error] = fixed ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                                    : std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string FormatPointText(const AcGePoint3d& point)
{
    return "(" + FormatShortestNumber(point.x) + ", " + FormatShortestNumber(point.y) + ", " +
           FormatShortestNumber(point.z) + ")";
}

}  // namespace lx3d
