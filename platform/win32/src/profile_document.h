// The lines of an INI file as written, with what each means to the profile functions.
// Edits splice the original bytes, so every line outside the edited one stays byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lx3d::detail {

enum class LineKind { Blank, Section, Key, Other };

/** One line: offsets into the file's bytes. */
struct ProfileLine {
    std::size_t begin = 0;   ///< first byte of the line
    std::size_t end = 0;     ///< end of the content, before the line end
    std::size_t next = 0;    ///< first byte after the line end
    LineKind kind = LineKind::Other;
    std::string_view name;   ///< trimmed section name (Section) or key name (Key)
    std::string_view value;  ///< trimmed raw value (Key), quotes still on
    bool terminated() const { return next > end; }
};

/** A run of lines under one header; the lines before the first header form a nameless
 *  section without header (header == npos). */
struct ProfileSection {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::string_view name;
    std::size_t header = npos; ///< index of the header line
    std::size_t first = 0;     ///< index of the first line after the header
    std::size_t last = 0;      ///< one past the section's last line
};

/** Parsed view of an INI file; the bytes must outlive it. The text is CP936, or UTF-8 with
 *  utf8 (a UTF-16 file decoded), which only changes how characters are stepped over. */
class ProfileDocument {
public:
    explicit ProfileDocument(std::string_view bytes, bool utf8 = false);

    /** First section of that name (ASCII case ignored), nullptr when there is none. */
    const ProfileSection *findSection(std::string_view name) const;
    /** First key line of that name inside the section, nullptr when there is none. */
    const ProfileLine *findKey(const ProfileSection &section, std::string_view key) const;
    /** Names of the section's keys as listings show them (no comments, no empty names). */
    std::vector<std::string_view> keyNames(const ProfileSection &section) const;
    /** Names of all section headers in file order (empty names left out). */
    std::vector<std::string_view> sectionNames() const;

    /** New file bytes with key set to value; equal to the old bytes when nothing changes. */
    std::string withValue(std::string_view section, std::string_view key, std::string_view value) const;
    /** New file bytes without the key's first line in the section. */
    std::string withoutKey(std::string_view section, std::string_view key) const;
    /** New file bytes without the section's header and all lines up to the next header. */
    std::string withoutSection(std::string_view section) const;

private:
    std::string splice(std::size_t from, std::size_t to, std::string_view insert) const;

    bool sameName(std::string_view a, std::string_view b) const;

    std::string_view bytes_;
    bool utf8_;
    std::vector<ProfileLine> lines_;
    std::vector<ProfileSection> sections_;
};

/** Blanks that the profile functions trim around names and values. */
std::string_view TrimProfileBlanks(std::string_view text);

/** A value as read: one enclosing pair of '"' or '\'' removed. */
std::string_view UnquoteProfileValue(std::string_view value);

} // namespace lx3d::detail
