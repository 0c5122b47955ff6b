/*
 * Converts text between CP936 and UTF-8 and searches, folds and compares CP936 text by character.
 * Conversions copy pure ASCII directly and hand the rest to an iconv converter that each thread
 * creates on first use and keeps for each direction. The other functions step with Cp936CharSize()
 * or track trail bytes themselves, because the second byte of a two-byte character can have the
 * value of an ASCII letter or a backslash.
 */
#include "lx3d/cp936.h"

#include "iconv_converter.h"

namespace lx3d {
namespace {

using detail::Converter;

Converter &toUtf8()
{
    thread_local Converter c("UTF-8", "CP936");
    return c;
}

Converter &fromUtf8()
{
    thread_local Converter c("CP936", "UTF-8");
    return c;
}

bool isAscii(std::string_view s)
{
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

constexpr char foldLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char foldUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Folds one-byte characters only. In the pair 0x81 0x61 the second byte equals 'a', and changing
// it would produce a different character.
template <char (*Fold)(char)> std::string foldCopy(std::string_view text)
{
    std::string out(text);
    for (std::size_t i = 0; i < out.size();) {
        std::size_t n = Cp936CharSize(out, i);
        if (n == 1)
            out[i] = Fold(out[i]);
        i += n;
    }
    return out;
}

} // namespace

std::optional<std::string> Cp936ToUtf8(std::string_view cp936)
{
    if (isAscii(cp936))
        return std::string(cp936);
    std::string out;
    std::size_t bad = 0;
    if (!toUtf8().run(cp936, out, bad))
        return std::nullopt;
    return out;
}

std::optional<std::string> Utf8ToCp936(std::string_view utf8)
{
    if (isAscii(utf8))
        return std::string(utf8);
    std::string out;
    std::size_t bad = 0;
    if (!fromUtf8().run(utf8, out, bad))
        return std::nullopt;
    return out;
}

// Gives npos for text that converts completely, otherwise the offset at which the converter
// stopped.
std::size_t FindInvalidCp936(std::string_view cp936)
{
    if (isAscii(cp936))
        return std::string_view::npos;
    std::string out;
    std::size_t bad = 0;
    if (toUtf8().run(cp936, out, bad))
        return std::string_view::npos;
    return bad;
}

namespace {

/// Offset of the last one-byte character of text that is one of bytes, npos when none is.
std::size_t findLastOneByte(std::string_view text, std::string_view bytes)
{
    // The scan must run forward from the start, since a byte seen alone does not tell whether it
    // is a trail byte. In 0x81 0x5C the 0x5C belongs to the character begun at offset 0, so no
    // backslash is found.
    std::size_t last = std::string_view::npos;
    for (std::size_t pos = 0; pos < text.size(); pos += Cp936CharSize(text, pos))
        if (Cp936CharSize(text, pos) == 1 && bytes.find(text[pos]) != std::string_view::npos)
            last = pos;
    return last;
}

bool endsWithOneByte(std::string_view text, std::string_view bytes)
{
    const std::size_t last = findLastOneByte(text, bytes);
    // npos is ruled out first because npos + 1 wraps to 0, which would match the size of an empty
    // text.
    return last != std::string_view::npos && last + 1 == text.size();
}

} // namespace

std::size_t FindLastBackslash(std::string_view cp936) { return findLastOneByte(cp936, "\\"); }

bool EndsWithBackslash(std::string_view cp936) { return endsWithOneByte(cp936, "\\"); }

std::size_t FindLastSeparator(std::string_view cp936) { return findLastOneByte(cp936, "\\/"); }

bool EndsWithSeparator(std::string_view cp936) { return endsWithOneByte(cp936, "\\/"); }

// pos must be less than text.size(). A lead byte that ends the text counts as one byte, so loops
// that add this size never step past the end.
std::size_t Cp936CharSize(std::string_view text, std::size_t pos)
{
    if (IsCp936LeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size())
        return 2;
    return 1;
}

std::size_t Cp936CharCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += Cp936CharSize(text, i))
        ++count;
    return count;
}

std::string AsciiUpper(std::string_view cp936) { return foldCopy<foldUpper>(cp936); }

std::string AsciiLower(std::string_view cp936) { return foldCopy<foldLower>(cp936); }

// Orders by unsigned byte value after folding ASCII letters to lower case, so "a" comes before
// "B". Trail bytes are compared unfolded.
int AsciiCompareNoCase(std::string_view a, std::string_view b)
{
    // Up to the first difference both texts have the same character boundaries (a lead byte
    // is never folded), so one trail flag serves both.
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    bool trail = false;
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (!trail) {
            ca = static_cast<unsigned char>(foldLower(static_cast<char>(ca)));
            cb = static_cast<unsigned char>(foldLower(static_cast<char>(cb)));
        }
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // The byte after a lead byte is a trail byte even if its value is in the lead range: for
        // 0x81 0x81 0x41 the flag goes true, then false, and 0x41 is folded.
        trail = !trail && IsCp936LeadByte(ca);
    }
    // With no difference in the common length, the shorter text comes first.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace lx3d
