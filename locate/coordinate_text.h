#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lx3d {

/** Whether text may be taken as a coordinate of the positioning dialog: not empty, a digit or
 *  '-' first, only digits and '.' after it. Deliberately loose ("1.2.3" and "-" pass); the value
 *  is then the leading decimal number of the text (CoordinateValue). */
bool IsCoordinateText(std::string_view text);

/** The value of a text that IsCoordinateText accepted: its leading decimal number, 0 when there
 *  is none ("-"); the same in every locale. Nothing when that number lies beyond
 *  ±kCoordinateLimit (a long run of digits is refused, never taken as 0). */
std::optional<double> CoordinateValue(std::string_view text);

/** A coordinate as the dialog's edits show it: rounded to three decimals, trailing zeros and
 *  a trailing point removed (12.5, 3, 1.235, "-0"); the same in every locale. */
std::string FormatCoordinate(double value);

/** "X:%.3f Y:%.3f Z:%.3f" of the three values, in every locale with a decimal point. */
std::string FormatPointLabel(double x, double y, double z);

}  // namespace lx3d
