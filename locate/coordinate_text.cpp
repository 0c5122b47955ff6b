/*
 * Converts coordinates between text and double. Reading takes two steps, the character check first
 * and then the value with its limit; writing rounds to three decimals through FormatFixed.
 */
#include "locate/coordinate_text.h"

#include "locate/coordinate_limit.h"
#include "locate/number_text.h"

namespace lx3d {

bool IsCoordinateText(std::string_view text)
{
    if (text.empty())
        return false;
    const char first = text.front();
    if (!((first >= '0' && first <= '9') || first == '-'))
        return false;
    for (char c : text.substr(1)) {
        if (!((c >= '0' && c <= '9') || c == '.'))
            return false;
    }
    return true;
}

std::optional<double> CoordinateValue(std::string_view text)
{
    const DecimalReading reading = ReadDecimalPrefix(text);
    // The overflow flag is tested on its own, so a number too long for a double is refused
    // whatever value comes with it.
    if (reading.overflow || !IsWithinCoordinateLimit(reading.value))
        return std::nullopt;
    return reading.value;
}

std::string FormatCoordinate(double value)
{
    std::string text = FormatFixed(value, 3);
    // Zeros are cut only when there is a point: 12.500 becomes 12.5, and 100.000 becomes 100
    // because the loop stops at the point.
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return text;
}

std::string FormatPointLabel(double x, double y, double z)
{
    return "X:" + FormatFixed(x, 3) + " Y:" + FormatFixed(y, 3) + " Z:" + FormatFixed(z, 3);
}

}  // namespace lx3d
