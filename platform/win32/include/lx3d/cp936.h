// Code page 936 (GBK) text: conversion to and from UTF-8, character iteration, ASCII case.
//
// Every 8-bit text of the plug-in is CP936. A two-byte character is a lead byte 0x81..0xFE
// followed by a trail byte; since trail bytes may look like ASCII ('@'..'~'), every helper
// here steps over whole characters and never treats a trail byte on its own.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace lx3d {

/** UTF-8 form of a CP936 text; nullopt when it holds bytes that are not valid CP936
 *  (a bad trail byte, a lone lead byte at the end, 0xFF, the user-defined areas). */
std::optional<std::string> Cp936ToUtf8(std::string_view cp936);

/** CP936 form of a UTF-8 text; nullopt when the text is not valid UTF-8 or holds a character
 *  that CP936 cannot represent. */
std::optional<std::string> Utf8ToCp936(std::string_view utf8);

/** Offset of the first byte that does not start a valid CP936 character, npos when all is
 *  valid. */
std::size_t FindInvalidCp936(std::string_view cp936);

/** True for a byte that starts a two-byte CP936 character (0x81..0xFE). */
constexpr bool IsCp936LeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

/** Length in bytes (1 or 2) of the character starting at text[pos]; a lead byte without a
 *  following byte counts as one character of one byte. pos must be < text.size(). */
std::size_t Cp936CharSize(std::string_view text, std::size_t pos);

/** Number of characters in a CP936 text (lead and trail byte counting as one). */
std::size_t Cp936CharCount(std::string_view text);

/** Forward range over the characters of a CP936 text; each element is the 1- or 2-byte view
 *  of one character: for (std::string_view ch : Cp936Chars(text)) ... */
class Cp936Chars {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string_view *;
        using reference = std::string_view;

        iterator() = default;
        iterator(std::string_view text, std::size_t pos) : text_(text), pos_(pos) {}
        std::string_view operator*() const { return text_.substr(pos_, Cp936CharSize(text_, pos_)); }
        iterator &operator++()
        {
            pos_ += Cp936CharSize(text_, pos_);
            return *this;
        }
        iterator operator++(int)
        {
            iterator old = *this;
            ++*this;
            return old;
        }
        /** Byte offset of the current character in the text. */
        std::size_t offset() const { return pos_; }
        bool operator==(const iterator &other) const { return pos_ == other.pos_; }

    private:
        std::string_view text_;
        std::size_t pos_ = 0;
    };

    explicit Cp936Chars(std::string_view text) : text_(text) {}
    iterator begin() const { return iterator(text_, 0); }
    iterator end() const { return iterator(text_, text_.size()); }

private:
    std::string_view text_;
};

/** Offset of the last '\' of a CP936 text, npos when there is none. A trail byte 0x5C of a
 *  two-byte character is not a '\'. */
std::size_t FindLastBackslash(std::string_view cp936);

/** True when the last character of a CP936 text is '\'. */
bool EndsWithBackslash(std::string_view cp936);

/** Offset of the last path separator ('\' or '/') of a CP936 path, npos when there is none;
 *  trail bytes 0x5C are passed over. */
std::size_t FindLastSeparator(std::string_view cp936);

/** True when the last character of a CP936 path is a separator ('\' or '/'). */
bool EndsWithSeparator(std::string_view cp936);

/** Upper-case copy: ASCII letters only, two-byte characters untouched. */
std::string AsciiUpper(std::string_view cp936);

/** Lower-case copy: ASCII letters only, two-byte characters untouched. */
std::string AsciiLower(std::string_view cp936);

/** Compares two CP936 texts ignoring the case of ASCII letters only: <0, 0, >0 by bytes. */
int AsciiCompareNoCase(std::string_view a, std::string_view b);

/** True when two CP936 texts are equal ignoring the case of ASCII letters only. */
inline bool AsciiEqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && AsciiCompareNoCase(a, b) == 0;
}

} // namespace lx3d
