#include "locate/number_text.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

namespace lx3d {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

/** Length of the decimal number at the start of text, 0 when there is none. */
std::size_t DecimalLength(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    // An exponent counts only with at least one digit; "1e" and "1e+" end before the 'e'.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

/** Value of a text that DecimalLength accepted whole; nothing when out of the range of double. */
std::optional<double> ConvertDecimal(std::string_view number)
{
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);  // from_chars takes no plus sign
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

double ParseDecimalPrefix(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && IsSpace(text[start]))
        ++start;
    text.remove_prefix(start);
    const std::size_t length = DecimalLength(text);
    return length == 0 ? 0.0 : ConvertDecimal(text.substr(0, length)).value_or(0.0);
}

bool ParseDecimal(std::string_view text, double& value)
{
    const std::size_t length = DecimalLength(text);
    if (length == 0 || length != text.size())
        return false;
    const std::optional<double> parsed = ConvertDecimal(text);
    if (!parsed)
        return false;
    value = *parsed;
    return true;
}

std::string FormatFixed(double value, int decimals)
{
    // Room for the 309 integer digits of the largest double, the sign, the point and decimals.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return {};
    return std::string(buffer, end);
}

}  // namespace lx3d
