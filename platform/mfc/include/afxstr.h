// CString: the framework's 8-bit string. Bytes are code page 936; searching and trimming step
// over whole characters, so a trail byte never matches an ASCII character. Positions and
// lengths are in bytes, as the framework counts them.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(LPCSTR text);                  // NULL gives the empty string
    CString(LPCSTR text, int length);      // the first length bytes
    CString(char ch, int repeat = 1);
    CString(std::string_view text) : s_(text) {}
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCSTR text);
    CString& operator=(char ch);

    /** Length in bytes. */
    int GetLength() const { return static_cast<int>(s_.size()); }
    BOOL IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    char GetAt(int index) const { return s_[static_cast<size_t>(index)]; }
    void SetAt(int index, char ch) { s_[static_cast<size_t>(index)] = ch; }
    char operator[](int index) const { return GetAt(index); }
    operator LPCSTR() const { return s_.c_str(); }
    LPCSTR GetString() const { return s_.c_str(); }

    /** Writable buffer of at least minLength bytes (plus the NUL); ReleaseBuffer ends it. */
    LPSTR GetBuffer(int minLength = 0);
    LPSTR GetBufferSetLength(int length);
    /** Ends a GetBuffer: newLength bytes, or up to the first NUL when -1. */
    void ReleaseBuffer(int newLength = -1);

    CString& operator+=(const CString& other);
    CString& operator+=(LPCSTR text);
    CString& operator+=(char ch);
    void Append(LPCSTR text) { *this += text; }
    void AppendChar(char ch) { *this += ch; }

    /** Byte comparison: <0, 0, >0. */
    int Compare(LPCSTR text) const;
    /** Comparison ignoring the case of ASCII letters (two-byte characters compared as they are). */
    int CompareNoCase(LPCSTR text) const;

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    /** The leading run of characters that all occur in charSet. */
    CString SpanIncluding(LPCSTR charSet) const;
    /** The leading run of characters none of which occurs in charSet. */
    CString SpanExcluding(LPCSTR charSet) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    /** Removes white space (blank, tab, CR, LF, VT, FF) at both ends. */
    CString& Trim();
    CString& Trim(char target);
    CString& Trim(LPCSTR targets);
    CString& TrimLeft();
    CString& TrimLeft(char target);
    CString& TrimLeft(LPCSTR targets);
    CString& TrimRight();
    CString& TrimRight(char target);
    CString& TrimRight(LPCSTR targets);

    /** Byte position of the first character ch at or after start; -1 when none. */
    int Find(char ch, int start = 0) const;
    /** Byte position of the first occurrence of sub at or after start (at a character
     *  boundary); -1 when none. */
    int Find(LPCSTR sub, int start = 0) const;
    /** Byte position of the last character ch; -1 when none. */
    int ReverseFind(char ch) const;
    /** Byte position of the first character that occurs in charSet; -1 when none. */
    int FindOneOf(LPCSTR charSet) const;

    /** Replaces every occurrence; the number of replacements. */
    int Replace(char oldCh, char newCh);
    int Replace(LPCSTR oldText, LPCSTR newText);
    /** Removes every character ch; the number removed. */
    int Remove(char ch);
    /** Inserts at a byte position (clamped); the new length. */
    int Insert(int index, char ch);
    int Insert(int index, LPCSTR text);
    /** Deletes count bytes from index; the new length. */
    int Delete(int index, int count = 1);

    /** The next token after start, delimited by any of tokens; start moves past it, -1 at the
     *  end (the result is then empty). */
    CString Tokenize(LPCSTR tokens, int& start) const;

    /** printf-style formatting; numbers always use '.' as the decimal point. */
    void Format(LPCSTR format, ...);
    void AppendFormat(LPCSTR format, ...);
    void FormatV(LPCSTR format, va_list args);
    void AppendFormatV(LPCSTR format, va_list args);

    /** The bytes as a standard string. */
    const std::string& str() const { return s_; }

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCSTR b);
    friend CString operator+(LPCSTR a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

private:
    std::string s_;
};

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCSTR b);
bool operator==(LPCSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCSTR b);
bool operator!=(LPCSTR a, const CString& b);
bool operator<(const CString& a, const CString& b);

typedef CString CStringA;
