#include "locate/number_text.h"

#include <algorithm>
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

/** Whether a number that DecimalLength accepted whole and no double holds is too large
 *  rather than too small: the power of ten of its first significant digit is not negative. */
bool IsLargeMagnitude(std::string_view number)
{
    std::size_t i = 0;
    if (i < number.size() && (number[i] == '+' || number[i] == '-'))
        ++i;
    long long power = -1;  // of the first significant digit, counted before the exponent
    long long integerDigits = 0;
    bool significant = false;
    for (; i < number.size() && IsDigit(number[i]); ++i) {
        if (number[i] != '0')
            significant = true;
        if (significant)
            ++integerDigits;
    }
    if (significant) {
        power = integerDigits - 1;
    } else if (i < number.size() && number[i] == '.') {
        for (++i; i < number.size() && number[i] == '0'; ++i)
            --power;
    }
    while (i < number.size() && number[i] != 'e' && number[i] != 'E')
        ++i;
    if (i < number.size()) {
        ++i;
        const bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            ++i;
        long long exponent = 0;
        // Far beyond the range of double either way; saturating keeps the sum in range.
        for (; i < number.size() && IsDigit(number[i]); ++i)
            exponent = std::min<long long>(exponent * 10 + (number[i] - '0'), 1'000'000'000);
        power += negative ? -exponent : exponent;
    }
    return power >= 0;
}

}  // namespace

DecimalReading ReadDecimalPrefix(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && IsSpace(text[start]))
        ++start;
    text.remove_prefix(start);
    const std::size_t length = DecimalLength(text);
    if (length == 0)
        return {};
    const std::string_view number = text.substr(0, length);
    if (const std::optional<double> value = ConvertDecimal(number))
        return {*value, false};
    return {0.0, IsLargeMagnitude(number)};
}

double ParseDecimalPrefix(std::string_view text) { return ReadDecimalPrefix(text).value; }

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
