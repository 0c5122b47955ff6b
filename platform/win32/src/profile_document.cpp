/*
 * Parses INI text in one pass into a list of lines and a list of sections that refer to those
 * lines by index, then answers lookups and builds edited copies from both. An edit looks up the
 * section, then the key, and hands a byte range to splice, which returns a new string. The
 * document itself goes on describing the old bytes, so a second edit needs a new ProfileDocument
 * over the result of the first. Names and values are views into the caller's buffer.
 */
#include "profile_document.h"

#include "lx3d/cp936.h"

namespace lx3d::detail {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

/// Offset of the last ']' that is a character of its own (in CP936 a ']' byte may be a trail
/// byte; in UTF-8 every byte below 0x80 is a character).
std::size_t lastClosingBracket(std::string_view text, bool utf8)
{
    if (utf8)
        return text.rfind(']');
    std::size_t found = std::string_view::npos;
    for (auto it = Cp936Chars(text).begin(), end = Cp936Chars(text).end(); it != end; ++it)
        if (*it == "]")
            found = it.offset();
    return found;
}

} // namespace

std::string_view TrimProfileBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view UnquoteProfileValue(std::string_view value)
{
    // The size test keeps a lone quote from counting as both ends of a pair. One layer comes off,
    // so ""a"" becomes "a" with its inner quotes; unequal quotes stay.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

ProfileDocument::ProfileDocument(std::string_view bytes, bool utf8) : bytes_(bytes), utf8_(utf8)
{
    // The nameless section is pushed first, so sections_.back() is valid at the first header and a
    // lookup of an empty name finds this section before any "[]" header.
    sections_.push_back(ProfileSection{{}, ProfileSection::npos, 0, 0});
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        ProfileLine line;
        line.begin = pos;
        std::size_t stop = pos;
        while (stop < bytes.size() && bytes[stop] != '\r' && bytes[stop] != '\n')
            ++stop;
        if (stop == bytes.size()) {
            // An unterminated last line has end == next, which is what terminated() tests. For
            // "a=1\r\nb" the lines are 0/3/5 and 5/6/6 as begin/end/next.
            line.end = line.next = bytes.size();
        } else {
            line.end = stop;
            line.next = stop + ((bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n') ? 2 : 1);
        }
        pos = line.next;

        std::string_view text = TrimProfileBlanks(bytes.substr(line.begin, line.end - line.begin));
        if (text.empty()) {
            // The order of the tests decides the kind: "[a=b" has no closing bracket and falls
            // through to a key named "[a". Text without '=' stays Other.
            line.kind = LineKind::Blank;
        } else if (std::size_t close; text.front() == '[' && (close = lastClosingBracket(text, utf8_)) != std::string_view::npos) {
            line.kind = LineKind::Section;
            // Text after the last ']' is dropped, so "[a] x" is named "a", while "[a]b]" is named
            // "a]b".
            line.name = TrimProfileBlanks(text.substr(1, close - 1));
        } else if (std::size_t eq = text.find('='); eq != std::string_view::npos) {
            // '=' never occurs as a trail byte, so a plain search is safe.
            line.kind = LineKind::Key;
            // The first '=' splits the line: "a = b=c" gives name "a" and value "b=c". The name
            // may come out empty, as in "=x".
            line.name = TrimProfileBlanks(text.substr(0, eq));
            line.value = TrimProfileBlanks(text.substr(eq + 1));
        }
        if (line.kind == LineKind::Section) {
            // The header is not in lines_ yet, so lines_.size() is the index it is about to get.
            // For a header at index 2 the previous section ends at 2, and the new one has header 2
            // and first 3.
            sections_.back().last = lines_.size();
            sections_.push_back(ProfileSection{line.name, lines_.size(), lines_.size() + 1, 0});
        }
        lines_.push_back(line);
    }
    sections_.back().last = lines_.size();
}

bool ProfileDocument::sameName(std::string_view a, std::string_view b) const
{
    if (!utf8_)
        return AsciiEqualsNoCase(a, b);
    if (a.size() != b.size())
        return false;
    // Folding byte by byte fits UTF-8, where an ASCII letter value is a whole character. A CP936
    // trail byte can have a letter's value, so that text takes the other branch.
    for (std::size_t i = 0; i < a.size(); ++i) {
        char ca = a[i], cb = b[i];
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<char>(cb - 'A' + 'a');
        if (ca != cb)
            return false;
    }
    return true;
}

const ProfileSection *ProfileDocument::findSection(std::string_view name) const
{
    for (const ProfileSection &s : sections_)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

const ProfileLine *ProfileDocument::findKey(const ProfileSection &section, std::string_view key) const
{
    // Lines such as "=x" carry an empty name; without this test an empty key would match them.
    if (key.empty())
        return nullptr;
    for (std::size_t i = section.first; i < section.last; ++i)
        if (lines_[i].kind == LineKind::Key && sameName(lines_[i].name, key))
            return &lines_[i];
    return nullptr;
}

std::vector<std::string_view> ProfileDocument::keyNames(const ProfileSection &section) const
{
    std::vector<std::string_view> names;
    for (std::size_t i = section.first; i < section.last; ++i) {
        const ProfileLine &l = lines_[i];
        // A comment such as ";a=1" was parsed as a key named ";a", so listings have to filter it
        // here.
        if (l.kind == LineKind::Key && !l.name.empty() && l.name.front() != ';')
            names.push_back(l.name);
    }
    return names;
}

std::vector<std::string_view> ProfileDocument::sectionNames() const
{
    std::vector<std::string_view> names;
    for (const ProfileSection &s : sections_)
        if (s.header != ProfileSection::npos && !s.name.empty())
            names.push_back(s.name);
    return names;
}

// Replaces the bytes [from, to) by insert: equal offsets make a pure insertion, an empty insert a
// deletion. Requires from <= to <= bytes_.size().
std::string ProfileDocument::splice(std::size_t from, std::size_t to, std::string_view insert) const
{
    std::string out;
    out.reserve(bytes_.size() + insert.size());
    out.append(bytes_.substr(0, from));
    out.append(insert);
    out.append(bytes_.substr(to));
    return out;
}

std::string ProfileDocument::withValue(std::string_view section, std::string_view key, std::string_view value) const
{
    std::string entry;
    entry.append(key).append("=").append(value).append("\r\n");

    const ProfileSection *s = findSection(section);
    if (!s) {
        // A new section goes at the end, straight after the last line.
        std::string tail;
        // Without this the new header would be glued to an unterminated last line.
        if (!lines_.empty() && !lines_.back().terminated())
            tail += "\r\n";
        tail.append("[").append(section).append("]\r\n").append(entry);
        return splice(bytes_.size(), bytes_.size(), tail);
    }
    if (const ProfileLine *line = findKey(*s, key)) {
        // The comparison uses the raw value, so writing x over "x" is a change and removes the
        // quotes.
        if (line->value == value)
            return std::string(bytes_);
        std::string replaced;
        // The key keeps the spelling it has in the file, but indentation and blanks around '=' are
        // lost, and the line now ends in "\r\n" whatever it ended in before.
        replaced.append(line->name).append("=").append(value).append("\r\n");
        return splice(line->begin, line->next, replaced);
    }
    // A new key follows the section's last non-blank line (header or comment included), so
    // blank lines that separate it from the next header stay where they are.
    std::size_t anchor = ProfileSection::npos;
    for (std::size_t i = s->first; i < s->last; ++i)
        if (lines_[i].kind != LineKind::Blank)
            anchor = i;
    if (anchor == ProfileSection::npos)
        anchor = s->header;
    // Still npos means the nameless section with no non-blank line, so the entry becomes the first
    // line of the file.
    if (anchor == ProfileSection::npos)
        return splice(0, 0, entry);
    const ProfileLine &a = lines_[anchor];
    if (!a.terminated())
        return splice(a.next, a.next, "\r\n" + entry);
    return splice(a.next, a.next, entry);
}

std::string ProfileDocument::withoutKey(std::string_view section, std::string_view key) const
{
    const ProfileSection *s = findSection(section);
    const ProfileLine *line = s ? findKey(*s, key) : nullptr;
    if (!line)
        return std::string(bytes_);
    // The range includes the line end, so no blank line remains. A later duplicate of the key then
    // becomes the one findKey returns.
    return splice(line->begin, line->next, {});
}

std::string ProfileDocument::withoutSection(std::string_view section) const
{
    const ProfileSection *s = findSection(section);
    if (!s || s->header == ProfileSection::npos)
        return std::string(bytes_);
    std::size_t from = lines_[s->header].begin;
    // last is the index of the next header, or lines_.size() for the final section, which has no
    // following line to take an offset from.
    std::size_t to = s->last < lines_.size() ? lines_[s->last].begin : bytes_.size();
    return splice(from, to, {});
}

} // namespace lx3d::detail
