// The encodings a profile file comes in. An 8-bit file is CP936 and is parsed as it is; a
// file that starts with a UTF-16 byte-order mark (what an editor saves as "Unicode") is parsed
// as UTF-8 and written back in its own byte order, so its untouched characters stay exactly
// as they were, also those CP936 lacks. Names and values cross to and from the caller in
// CP936, as the ANSI profile functions do on Windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lx3d::detail {

enum class ProfileEncoding { Ansi, Utf16Le, Utf16Be };

/** A profile file's text as ProfileDocument parses it. */
struct ProfileText {
    ProfileEncoding encoding = ProfileEncoding::Ansi;
    std::string text; ///< CP936 bytes (Ansi) or UTF-8 without the byte-order mark (UTF-16)
    bool utf8() const { return encoding != ProfileEncoding::Ansi; }
};

/** The text of a file's bytes; false for a UTF-16 file that does not decode (an odd number
 *  of bytes, a lone surrogate). */
bool DecodeProfileFile(std::string_view bytes, ProfileText &out);

/** The bytes of a file holding text in its encoding (byte-order mark included); false when
 *  the text does not encode (it is not valid UTF-8). */
bool EncodeProfileFile(const ProfileText &text, std::string &bytes);

/** A caller's CP936 name or value in the form of the file's text; nullopt when it is not
 *  valid CP936 and the file is UTF-16. */
std::optional<std::string> ToFileText(ProfileEncoding encoding, std::string_view cp936);

/** A name or value of the file's text as the caller receives it: CP936, a character that
 *  CP936 lacks given as '?' as Windows does. */
std::string ToCallerText(ProfileEncoding encoding, std::string_view text);

} // namespace lx3d::detail
