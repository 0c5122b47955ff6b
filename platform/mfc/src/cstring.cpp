// CString over std::string; character-aware where CP936 trail bytes could be mistaken for
// ASCII.
#include "afxstr.h"

#include "lx3d/cp936.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <vector>

namespace {

// Checks the six ASCII blanks directly, so the result depends on no locale and a byte above 127 is
// never blank. Callers test the character size first, because a blank here is a one-byte
// character.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Whether the character (1 or 2 bytes) occurs as a character of set.
bool InSet(std::string_view ch, std::string_view set)
{
    // Whole characters are compared, never single bytes. With a set holding one backslash (5C),
    // the two-byte character 81 5C does not match, although its second byte is the same. An empty
    // set matches nothing.
    for (std::string_view s : lx3d::Cp936Chars(set))
        if (s == ch) return true;
    return false;
}

// Returns the byte length of the leading run of characters to drop: blanks when whitespace is
// true, otherwise members of set, which is ignored in the whitespace case. The scan ends at the
// first character that stays, so the result falls on a character boundary. For " \tab" with
// whitespace the result is 2; if every character matches, it is the full length.
size_t LeftSpan(std::string_view text, std::string_view set, bool whitespace)
{
    size_t pos = 0;
    for (lx3d::Cp936Chars::iterator it = lx3d::Cp936Chars(text).begin(),
                                    end = lx3d::Cp936Chars(text).end();
         it != end; ++it) {
        std::string_view ch = *it;
        bool drop = whitespace ? (ch.size() == 1 && IsBlank(ch[0])) : InSet(ch, set);
        if (!drop) break;
        pos = it.offset() + ch.size();
    }
    return pos;
}

// Byte length of the text once the trailing characters matching are cut.
size_t RightKeep(std::string_view text, std::string_view set, bool whitespace)
{
    // Scans forwards although it trims the end, because a byte seen from the right could be either
    // an ASCII character or the trail byte of a two-byte one. Each character that stays moves keep
    // to its end. "a b  " gives 1 after a, 3 after b, and the last two blanks leave it at 3. Text
    // made only of dropped characters gives 0.
    size_t keep = 0;
    for (lx3d::Cp936Chars::iterator it = lx3d::Cp936Chars(text).begin(),
                                    end = lx3d::Cp936Chars(text).end();
         it != end; ++it) {
        std::string_view ch = *it;
        bool drop = whitespace ? (ch.size() == 1 && IsBlank(ch[0])) : InSet(ch, set);
        if (!drop) keep = it.offset() + ch.size();
    }
    return keep;
}

// Formats with the C locale whatever the process locale is, so a decimal comma never appears.
std::string FormatC(const char* format, va_list args)
{
    // Created on the first call and kept for the life of the process. uselocale switches the
    // calling thread only, so other threads go on with their own locale.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    locale_t previous = uselocale(cLocale);
    va_list copy;
    // The first vsnprintf consumes the argument list it is given. It works on the copy so that
    // args is still unread if the second pass is needed.
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    std::string out;
    // vsnprintf returns the length without the terminator, so 255 characters still fit in the 256
    // bytes and 256 do not. A negative result means a formatting error and leaves out empty.
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else if (n >= 0) {
        // Here n is the exact length needed, and one more byte holds the terminator: 300
        // characters take a buffer of 301.
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, args);
        out.assign(big.data(), static_cast<size_t>(n));
    }
    // Restores the thread's earlier locale; without this, later locale-dependent calls on the
    // thread would keep using "C".
    uselocale(previous);
    return out;
}

}  // namespace

// A null pointer becomes the empty string, a rule the operators and searches below follow for
// their text arguments too.
CString::CString(LPCSTR text) : s_(text ? text : "") {}
// Copies exactly length bytes without looking for a terminator, so the caller must own at least
// that many. Null text or a length of zero or less gives an empty string.
CString::CString(LPCSTR text, int length)
    : s_(text && length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string())
{
}
CString::CString(char ch, int repeat) : s_(repeat > 0 ? static_cast<size_t>(repeat) : 0, ch) {}

CString& CString::operator=(LPCSTR text)
{
    s_ = text ? text : "";
    return *this;
}
CString& CString::operator=(char ch)
{
    s_.assign(1, ch);
    return *this;
}

// Only ever grows the string; the added bytes are zero. After growing, the length is minLength,
// not that of the text, until ReleaseBuffer sets it. The pointer goes stale once another call
// changes the string's size.
LPSTR CString::GetBuffer(int minLength)
{
    if (minLength > GetLength()) s_.resize(static_cast<size_t>(minLength));
    return s_.data();
}
LPSTR CString::GetBufferSetLength(int length)
{
    s_.resize(static_cast<size_t>(std::max(length, 0)));
    return s_.data();
}
void CString::ReleaseBuffer(int newLength)
{
    // A negative length means the caller wrote a terminated text, so the string is cut at its
    // first zero byte. If "abc" was written into a buffer of 100, the length goes from 100 to 3.
    // Otherwise the given length is taken as it stands.
    if (newLength < 0)
        s_.resize(std::strlen(s_.c_str()));
    else
        s_.resize(static_cast<size_t>(newLength));
}

CString& CString::operator+=(const CString& other)
{
    s_ += other.s_;
    return *this;
}
CString& CString::operator+=(LPCSTR text)
{
    if (text) s_ += text;
    return *this;
}
CString& CString::operator+=(char ch)
{
    s_ += ch;
    return *this;
}

// strcmp stops at the first zero byte, so whatever follows one inside the string does not count.
// The operators that take an LPCSTR go through here, while those between two CStrings compare the
// full contents.
int CString::Compare(LPCSTR text) const { return std::strcmp(s_.c_str(), text ? text : ""); }
int CString::CompareNoCase(LPCSTR text) const
{
    return lx3d::AsciiCompareNoCase(s_, text ? text : "");
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }
CString CString::Mid(int first, int count) const
{
    // Out-of-range positions are pulled in rather than refused, and first is clamped before count
    // because the room left depends on it. "abcde".Mid(3, 10) clamps count to 5 - 3 = 2 and
    // returns "de". Positions are bytes, so a caller can cut a two-byte character in half.
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(std::string_view(s_).substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}
CString CString::Left(int count) const { return Mid(0, count); }
CString CString::Right(int count) const
{
    // Clamped here as well as in Mid, since the start is computed from count: a count of 10 on 4
    // bytes would otherwise start at -6.
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}
CString CString::SpanIncluding(LPCSTR charSet) const
{
    return Left(static_cast<int>(LeftSpan(s_, charSet ? charSet : "", false)));
}
// Returns the text before the first character that is in the set, or the whole string when none
// is. A null or empty set therefore returns everything.
CString CString::SpanExcluding(LPCSTR charSet) const
{
    std::string_view set = charSet ? charSet : "";
    for (lx3d::Cp936Chars::iterator it = lx3d::Cp936Chars(s_).begin(), end = lx3d::Cp936Chars(s_).end();
         it != end; ++it)
        if (InSet(*it, set)) return Left(static_cast<int>(it.offset()));
    return *this;
}

CString& CString::MakeUpper()
{
    s_ = lx3d::AsciiUpper(s_);
    return *this;
}
CString& CString::MakeLower()
{
    s_ = lx3d::AsciiLower(s_);
    return *this;
}
CString& CString::MakeReverse()
{
    std::string out;
    out.reserve(s_.size());
    // Puts each whole character in front of those already copied, so the order of characters turns
    // round while the two bytes of a CP936 character keep theirs.
    for (std::string_view ch : lx3d::Cp936Chars(s_)) out.insert(0, ch);
    s_ = std::move(out);
    return *this;
}

// Cutting the right end first leaves fewer bytes to move when TrimLeft erases from the front. The
// order does not change the result.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char target) { return TrimRight(target).TrimLeft(target); }
CString& CString::Trim(LPCSTR targets) { return TrimRight(targets).TrimLeft(targets); }
CString& CString::TrimLeft()
{
    s_.erase(0, LeftSpan(s_, {}, true));
    return *this;
}
CString& CString::TrimLeft(char target)
{
    // Wraps the character as a terminated one-character set for the LPCSTR overload. A target of
    // zero makes an empty set, so nothing is trimmed.
    const char set[2] = {target, 0};
    return TrimLeft(set);
}
CString& CString::TrimLeft(LPCSTR targets)
{
    s_.erase(0, LeftSpan(s_, targets ? targets : "", false));
    return *this;
}
CString& CString::TrimRight()
{
    s_.resize(RightKeep(s_, {}, true));
    return *this;
}
CString& CString::TrimRight(char target)
{
    const char set[2] = {target, 0};
    return TrimRight(set);
}
CString& CString::TrimRight(LPCSTR targets)
{
    s_.resize(RightKeep(s_, targets ? targets : "", false));
    return *this;
}

int CString::Find(char ch, int start) const
{
    const char s[2] = {ch, 0};
    return Find(s, start);
}
int CString::Find(LPCSTR sub, int start) const
{
    if (!sub || start < 0 || start > GetLength()) return -1;
    std::string_view needle(sub);
    std::string_view text(s_);
    // Steps from the first byte even when start is larger, because character boundaries can only
    // be told from the beginning. A match must begin on a boundary at or after start; if start
    // points at a trail byte, the search goes on with the next character.
    size_t pos = 0;
    while (true) {
        if (pos >= static_cast<size_t>(start) && text.substr(pos).starts_with(needle))
            return static_cast<int>(pos);
        // Tested after the comparison so that an empty needle can still match at the very end:
        // Find("", GetLength()) returns the length.
        if (pos >= text.size()) return -1;
        pos += lx3d::Cp936CharSize(text, pos);
    }
}
int CString::ReverseFind(char ch) const
{
    int found = -1;
    // Walks the whole string forwards and remembers the last hit. Only one-byte characters are
    // compared, so a trail byte equal to ch is passed over.
    for (lx3d::Cp936Chars::iterator it = lx3d::Cp936Chars(s_).begin(), end = lx3d::Cp936Chars(s_).end();
         it != end; ++it)
        if ((*it).size() == 1 && (*it)[0] == ch) found = static_cast<int>(it.offset());
    return found;
}
int CString::FindOneOf(LPCSTR charSet) const
{
    std::string_view set = charSet ? charSet : "";
    for (lx3d::Cp936Chars::iterator it = lx3d::Cp936Chars(s_).begin(), end = lx3d::Cp936Chars(s_).end();
         it != end; ++it)
        if (InSet(*it, set)) return static_cast<int>(it.offset());
    return -1;
}

int CString::Replace(char oldCh, char newCh)
{
    const char o[2] = {oldCh, 0}, n[2] = {newCh, 0};
    return Replace(o, n);
}
int CString::Replace(LPCSTR oldText, LPCSTR newText)
{
    // An empty search text would match at every position without moving pos, so it is turned away
    // with a count of 0. Replace(char, char) and Remove reach this when given a zero character.
    if (!oldText || !*oldText) return 0;
    std::string_view from(oldText), to(newText ? newText : "");
    // The result is built apart from s_, so oldText and newText may point into this string.
    // Replaced text is not searched again: turning "a" into "aa" in "aba" gives "aabaa" and a
    // count of 2.
    std::string out;
    int count = 0;
    std::string_view text(s_);
    size_t pos = 0;
    while (pos < text.size()) {
        if (text.substr(pos).starts_with(from)) {
            out += to;
            pos += from.size();
            ++count;
        } else {
            // Without a match a whole character is copied, which keeps the next comparison from
            // starting on a trail byte.
            size_t n = lx3d::Cp936CharSize(text, pos);
            out += text.substr(pos, n);
            pos += n;
        }
    }
    s_ = std::move(out);
    return count;
}
int CString::Remove(char ch)
{
    const char o[2] = {ch, 0};
    return Replace(o, "");
}
int CString::Insert(int index, char ch)
{
    const char s[2] = {ch, 0};
    return Insert(index, s);
}
int CString::Insert(int index, LPCSTR text)
{
    // An index out of range inserts at the nearest end. Both Insert and Delete return the
    // resulting length, changed or not.
    index = std::clamp(index, 0, GetLength());
    s_.insert(static_cast<size_t>(index), text ? text : "");
    return GetLength();
}
int CString::Delete(int index, int count)
{
    if (index >= 0 && index < GetLength() && count > 0)
        s_.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

// Call repeatedly with the same start, beginning at 0, until start becomes -1; that value, not an
// empty token, marks the end. For "a,b" split at ",", the calls return "a" with start 2, "b" with
// start 3, then an empty string with start -1.
CString CString::Tokenize(LPCSTR tokens, int& start) const
{
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    std::string_view set = tokens ? tokens : "";
    std::string_view rest = std::string_view(s_).substr(static_cast<size_t>(start));
    // Leading delimiters are skipped, so a run of them never yields an empty token. If nothing
    // else is left, the search ends.
    size_t skip = LeftSpan(rest, set, false);
    if (skip == rest.size()) {
        start = -1;
        return CString();
    }
    rest = rest.substr(skip);
    size_t len = rest.size();
    for (lx3d::Cp936Chars::iterator it = lx3d::Cp936Chars(rest).begin(), end = lx3d::Cp936Chars(rest).end();
         it != end; ++it)
        if (InSet(*it, set)) {
            len = it.offset();
            break;
        }
    CString token(rest.substr(0, len));
    // Moves past the skipped delimiters, the token and the one delimiter that ended it, which may
    // take two bytes. When the token reaches the end there is no delimiter to add, and start
    // becomes the length.
    start += static_cast<int>(skip + len) + (len < rest.size() ? static_cast<int>(lx3d::Cp936CharSize(rest, len)) : 0);
    return token;
}

void CString::Format(LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}
void CString::AppendFormat(LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}
// FormatC completes its result before s_ is touched, so an argument may point into this very
// string. The same holds for AppendFormatV.
void CString::FormatV(LPCSTR format, va_list args) { s_ = FormatC(format ? format : "", args); }
void CString::AppendFormatV(LPCSTR format, va_list args) { s_ += FormatC(format ? format : "", args); }

CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
CString operator+(const CString& a, LPCSTR b) { return CString(a.s_ + (b ? b : "")); }
CString operator+(LPCSTR a, const CString& b) { return CString((a ? std::string(a) : std::string()) + b.s_); }
CString operator+(const CString& a, char b) { return CString(a.s_ + b); }
// The character is made a string first, so that + joins text rather than adding numbers.
CString operator+(char a, const CString& b) { return CString(std::string(1, a) + b.s_); }

bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, LPCSTR b) { return !(a == b); }
bool operator!=(LPCSTR a, const CString& b) { return !(a == b); }
bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }
