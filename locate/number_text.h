#pragma once

#include <string>
#include <string_view>

namespace lx3d {

/** The number at the start of text as the C library's atof reads it, but decimal only and the
 *  same in every locale: leading white space skipped, then the longest prefix of the form
 *  [+-]digits[.digits][(e|E)[+-]digits] (a point as separator); 0 when there is none, and 0 for
 *  a value out of the range of double. Never returns a non-finite value. */
double ParseDecimalPrefix(std::string_view text);

/** How the number at the start of a text reads (the form of ParseDecimalPrefix). */
struct DecimalReading {
    double value = 0.0;     ///< the number; 0 when there is none or it overflows; a number too
                            ///< small for a double reads as 0
    bool overflow = false;  ///< the text holds a number too large for any double
};

/** The number at the start of text, as ParseDecimalPrefix reads it, and whether it overflowed. */
DecimalReading ReadDecimalPrefix(std::string_view text);

/** True and value set when the whole text is one decimal number of the form above (no blanks,
 *  finite); false otherwise, value unchanged. */
bool ParseDecimal(std::string_view text, double& value);

/** Fixed-point text with the given number of decimals, as printf's "%.*f" in the C locale. */
std::string FormatFixed(double value, int decimals);

}  // namespace lx3d
