/*
 * Converts profile files between their bytes on disk, the text that is parsed, and the CP936
 * strings of the caller. DecodeProfileFile picks the encoding from the first two bytes and records
 * it in ProfileText; that same value must go to ToFileText, ToCallerText and EncodeProfileFile, so
 * that the file is written back in the form it was read.
 */
#include "profile_encoding.h"

#include "iconv_converter.h"
#include "lx3d/cp936.h"

#include <algorithm>

namespace lx3d::detail {
namespace {

constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
constexpr std::string_view kBigEndianMark = "\xFE\xFF";

// Each thread builds its own pair at its first call and reuses it, so calls need no lock. Pass a
// UTF-16 encoding: any value other than Utf16Le selects big-endian.
Converter &decoder(ProfileEncoding e)
{
    thread_local Converter le("UTF-8", "UTF-16LE");
    thread_local Converter be("UTF-8", "UTF-16BE");
    return e == ProfileEncoding::Utf16Le ? le : be;
}

Converter &encoder(ProfileEncoding e)
{
    thread_local Converter le("UTF-16LE", "UTF-8");
    thread_local Converter be("UTF-16BE", "UTF-8");
    return e == ProfileEncoding::Utf16Le ? le : be;
}

/// Bytes of the UTF-8 character that starts with lead (the text is valid UTF-8).
std::size_t utf8CharSize(unsigned char lead) { return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

} // namespace

bool DecodeProfileFile(std::string_view bytes, ProfileText &out)
{
    out.text.clear();
    if (bytes.starts_with(kLittleEndianMark))
        out.encoding = ProfileEncoding::Utf16Le;
    else if (bytes.starts_with(kBigEndianMark))
        out.encoding = ProfileEncoding::Utf16Be;
    else {
        out.encoding = ProfileEncoding::Ansi;
        out.text.assign(bytes);
        return true;
    }
    std::size_t bad = 0;
    // The mark is cut off by hand because the converter names state the byte order explicitly. A
    // file holding just the mark passes an empty input on.
    return decoder(out.encoding).run(bytes.substr(2), out.text, bad);
}

bool EncodeProfileFile(const ProfileText &text, std::string &bytes)
{
    if (!text.utf8()) {
        bytes = text.text;
        return true;
    }
    std::size_t bad = 0;
    if (!encoder(text.encoding).run(text.text, bytes, bad))
        return false;
    bytes.insert(0, text.encoding == ProfileEncoding::Utf16Le ? kLittleEndianMark : kBigEndianMark);
    return true;
}

std::optional<std::string> ToFileText(ProfileEncoding encoding, std::string_view cp936)
{
    // CP936 input is copied without a validity check here; the UTF-16 path can fail with nullopt.
    if (encoding == ProfileEncoding::Ansi)
        return std::string(cp936);
    return Cp936ToUtf8(cp936);
}

std::string ToCallerText(ProfileEncoding encoding, std::string_view text)
{
    if (encoding == ProfileEncoding::Ansi)
        return std::string(text);
    if (std::optional<std::string> exact = Utf8ToCp936(text))
        return *exact;
    // Character by character, so that each one CP936 lacks becomes one '?'.
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // The min keeps a character cut off at the end from reaching past the text, and n is at
        // least 1, so the loop advances. For 'a', a four-byte emoji and 'b' the steps are 1, 4 and
        // 1, giving "a?b".
        const std::size_t n = std::min(utf8CharSize(static_cast<unsigned char>(text[i])), text.size() - i);
        out += Utf8ToCp936(text.substr(i, n)).value_or("?");
        i += n;
    }
    return out;
}

} // namespace lx3d::detail
