#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace QVZ3D {

/**
 * The host's growable list of plain values, with the host's memory layout: a word the host
 * keeps for itself, then the begin, end and capacity pointers (16 bytes in the 32-bit host).
 */
template <class T>
class HostVector {
    static_assert(std::is_trivially_copyable_v<T>, "host lists hold plain values");

public:
    HostVector() = default;
    HostVector(const HostVector& other) { Assign(other.first_, other.size()); }
    HostVector& operator=(const HostVector& other) {
        if (this != &other) {
            clear();
            Assign(other.first_, other.size());
        }
        return *this;
    }
    ~HostVector() { delete[] first_; }

    void push_back(const T& value) {
        if (last_ == end_) Grow(size() == 0 ? 4 : 2 * size());
        *last_++ = value;
    }
    std::size_t size() const { return static_cast<std::size_t>(last_ - first_); }
    bool empty() const { return first_ == last_; }
    const T& operator[](std::size_t index) const { return first_[index]; }
    const T* begin() const { return first_; }
    const T* end() const { return last_; }
    /** Drops every element and frees the storage. */
    void clear() {
        delete[] first_;
        first_ = last_ = end_ = nullptr;
    }

private:
    void Grow(std::size_t capacity) {
        T* storage = new T[capacity];
        std::size_t count = size();
        if (count != 0) std::memcpy(storage, first_, count * sizeof(T));
        delete[] first_;
        first_ = storage;
        last_ = storage + count;
        end_ = storage + capacity;
    }
    void Assign(const T* items, std::size_t count) {
        if (count == 0) return;
        Grow(count);
        std::memcpy(first_, items, count * sizeof(T));
        last_ = first_ + count;
    }

    void* hostReserved_ = nullptr;
    T* first_ = nullptr;
    T* last_ = nullptr;
    T* end_ = nullptr;
};

/**
 * The host's ordered collection of plain values without duplicates, with the host's memory
 * layout: a word the host keeps for itself, the storage, the count (12 bytes in the 32-bit host).
 * Values of arithmetic type order by value, others by their bytes.
 */
template <class T>
class HostOrderedSet {
    static_assert(std::is_trivially_copyable_v<T>, "host collections hold plain values");

public:
    HostOrderedSet() = default;
    HostOrderedSet(const HostOrderedSet& other) { Assign(other); }
    HostOrderedSet& operator=(const HostOrderedSet& other) {
        if (this != &other) {
            clear();
            Assign(other);
        }
        return *this;
    }
    ~HostOrderedSet() { delete[] items_; }

    /** Adds value in order; false when it is already present. */
    bool insert(const T& value) {
        std::size_t at = LowerBound(value);
        if (at < count_ && !Less(value, items_[at])) return false;
        T* storage = new T[count_ + 1];
        if (at != 0) std::memcpy(storage, items_, at * sizeof(T));
        storage[at] = value;
        if (count_ != at) std::memcpy(storage + at + 1, items_ + at, (count_ - at) * sizeof(T));
        delete[] items_;
        items_ = storage;
        ++count_;
        return true;
    }
    bool contains(const T& value) const {
        std::size_t at = LowerBound(value);
        return at < count_ && !Less(value, items_[at]);
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const T* begin() const { return items_; }
    const T* end() const { return items_ + count_; }
    void clear() {
        delete[] items_;
        items_ = nullptr;
        count_ = 0;
    }

private:
    static bool Less(const T& a, const T& b) {
        if constexpr (std::is_arithmetic_v<T>)
            return a < b;
        else
            return std::memcmp(&a, &b, sizeof(T)) < 0;
    }
    std::size_t LowerBound(const T& value) const {
        std::size_t lo = 0, hi = count_;
        while (lo < hi) {
            std::size_t mid = lo + (hi - lo) / 2;
            if (Less(items_[mid], value))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
    void Assign(const HostOrderedSet& other) {
        if (other.count_ == 0) return;
        items_ = new T[other.count_];
        std::memcpy(items_, other.items_, other.count_ * sizeof(T));
        count_ = other.count_;
    }

    void* hostReserved_ = nullptr;
    T* items_ = nullptr;
    std::size_t count_ = 0;
};

}  // namespace QVZ3D
