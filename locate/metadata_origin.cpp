#include "locate/metadata_origin.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include <lx3d/cp936.h>
#include <lx3d/text_file.h>

#include "locate/number_text.h"

namespace lx3d {

namespace {

/** Below this on every axis an origin counts as none: tile sets without one carry zeros. */
constexpr double kNoOriginBound = 0.1;

/** Longest line read, blanks included: twice the bound leaves room for any indentation, and a
 *  file without line ends is refused before it fills memory. */
constexpr std::size_t kLineLimit = 2 * kMetadataTextLimit;

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

void RemoveBlanksAndTabs(std::string& text) { std::erase_if(text, [](char c) { return c == ' ' || c == '\t'; }); }

/** Removes every "<!--" ... "-->" span, the earliest first; a "<!--" without an end stays. */
void RemoveComments(std::string& text)
{
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = text.find("<!--", from);
        if (open == std::string::npos)
            return;
        // The end is searched from the opening itself, so "<!-->" is a whole comment.
        const std::size_t close = text.find("-->", open);
        if (close == std::string::npos)
            return;
        text.erase(open, close + 3 - open);
        // Nothing before the cut held an opening, but one may now span the joint.
        from = open >= 3 ? open - 3 : 0;
    }
}

/** A number of the origin; one too large for a double reads as the largest double of its sign,
 *  so that the origin is refused as lying beyond the coordinate limit rather than taken as 0. */
double OriginNumber(std::string_view text)
{
    const DecimalReading reading = ReadDecimalPrefix(text);
    if (!reading.overflow)
        return reading.value;
    const bool negative = !text.empty() && text.front() == '-';
    return negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
}

}  // namespace

bool ParseOriginText(const std::string& text, AcGePoint3d& origin)
{
    std::string compact(Trimmed(text));
    RemoveBlanksAndTabs(compact);
    const std::string_view t(compact);
    const std::size_t c1 = t.find(',');
    const std::size_t c2 = c1 == std::string_view::npos ? c1 : t.find(',', c1 + 1);
    if (c2 != std::string_view::npos) {
        origin.set(OriginNumber(t.substr(0, c1)), OriginNumber(t.substr(c1 + 1, c2 - c1 - 1)),
                   OriginNumber(t.substr(c2 + 1)));
        return true;
    }
    if (c1 != std::string_view::npos && c1 > 0) {
        origin.set(OriginNumber(t.substr(0, c1)), OriginNumber(t.substr(c1 + 1)), 0.0);
        return true;
    }
    return false;
}

bool ReadSrsOrigin(const std::string& file, AcGePoint3d& origin)
{
    TextLineReader reader;
    if (!reader.open(file))
        return false;
    reader.setLineLimit(kLineLimit);
    std::string text;
    std::string line;
    while (reader.readLine(line)) {
        text += Trimmed(line);
        if (text.size() > kMetadataTextLimit)
            return false;
    }
    if (!reader.result().ok())
        return false;

    RemoveComments(text);
    text = AsciiLower(text);
    RemoveBlanksAndTabs(text);
    const std::size_t open = text.find("<srsorigin>");
    if (open == std::string::npos)
        return false;
    const std::size_t contentStart = open + std::string_view("<srsorigin>").size();
    const std::size_t close = text.find("</srsorigin>", contentStart);
    if (close == std::string::npos)
        return false;

    AcGePoint3d found;
    if (!ParseOriginText(text.substr(contentStart, close - contentStart), found))
        return false;
    if (std::fabs(found.x) <= kNoOriginBound && std::fabs(found.y) <= kNoOriginBound &&
        std::fabs(found.z) <= kNoOriginBound)
        return false;
    origin = found;
    return true;
}

bool ApplyMetadataOrigin(const std::string& file, LocationRecord& record)
{
    AcGePoint3d origin;
    if (!ReadSrsOrigin(file, origin))
        return false;
    record.locationType = kSinglePointMethod;
    record.photoPoint1 = AcGePoint3d::kOrigin;
    record.modelPoint1 = origin;
    return true;
}

}  // namespace lx3d
