#pragma once

#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

namespace QVZ3D {

/**
 * The host's 8-bit string object: one pointer wide, owning a NUL-terminated copy of its text.
 * The bytes are code page 936 and are never interpreted here; an empty text holds no memory.
 */
class HostString {
public:
    HostString() = default;
    HostString(const char* text) : data_(Copy(text, text ? std::strlen(text) : 0)) {}
    HostString(const char* text, std::size_t length) : data_(Copy(text, length)) {}
    HostString(const HostString& other) : data_(Copy(other.data_, other.size())) {}
    HostString(HostString&& other) noexcept : data_(std::exchange(other.data_, nullptr)) {}
    ~HostString() { delete[] data_; }

    HostString& operator=(const HostString& other) {
        if (this != &other) {
            char* copy = Copy(other.data_, other.size());
            delete[] data_;
            data_ = copy;
        }
        return *this;
    }
    HostString& operator=(HostString&& other) noexcept {
        if (this != &other) {
            delete[] data_;
            data_ = std::exchange(other.data_, nullptr);
        }
        return *this;
    }

    /** The text, never null. */
    const char* c_str() const { return data_ ? data_ : ""; }
    /** Length in bytes, without the terminating NUL. */
    std::size_t size() const { return data_ ? std::strlen(data_) : 0; }
    bool empty() const { return data_ == nullptr || data_[0] == '\0'; }

    friend bool operator==(const HostString& a, const HostString& b) {
        return std::strcmp(a.c_str(), b.c_str()) == 0;
    }
    friend bool operator==(const HostString& a, const char* b) {
        return std::strcmp(a.c_str(), b ? b : "") == 0;
    }

private:
    static char* Copy(const char* text, std::size_t length) {
        if (text == nullptr || length == 0) return nullptr;
        char* copy = new char[length + 1];
        std::memcpy(copy, text, length);
        copy[length] = '\0';
        return copy;
    }

    char* data_ = nullptr;
};

/** The host's growable array of 8-bit strings, indexed from 0. */
class HostStringArray {
public:
    /** Appends text; returns its index. */
    int Add(const HostString& text) {
        items_.push_back(text);
        return static_cast<int>(items_.size()) - 1;
    }
    int GetSize() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    /** The element at index; index must lie in [0, GetSize()). */
    const HostString& GetAt(int index) const { return items_[static_cast<std::size_t>(index)]; }
    void RemoveAll() { items_.clear(); }

private:
    std::vector<HostString> items_;
};

}  // namespace QVZ3D
