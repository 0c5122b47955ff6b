/*
 * Wraps a std::vector behind an interface with int indices and separate logical and physical
 * lengths. The logical length counts the elements, the physical length is the reserved capacity.
 * Growth can move the elements, so references and pointers obtained earlier must not be used after
 * it.
 */
#pragma once

#include <vector>

/** A growable array of plain values, indexed from 0. */
template <class T>
class AcArray {
public:
    AcArray() = default;
    explicit AcArray(int physicalLength) { items_.reserve(physicalLength > 0 ? physicalLength : 0); }

    /** Adds value at the end; returns its index. */
    int append(const T& value)
    {
        items_.push_back(value);
        return length() - 1;
    }
    AcArray& insertAt(int index, const T& value)
    {
        /* An index equal to length() appends; anything outside 0 to length() is undefined
           behaviour. */
        items_.insert(items_.begin() + index, value);
        return *this;
    }
    AcArray& removeAt(int index)
    {
        items_.erase(items_.begin() + index);
        return *this;
    }
    AcArray& removeAll()
    {
        items_.clear();
        return *this;
    }
    AcArray& setLogicalLength(int count)
    {
        /* Growing adds value-initialised elements, shrinking drops them from the end, and a
           negative count empties the array. */
        items_.resize(count > 0 ? count : 0);
        return *this;
    }
    AcArray& setPhysicalLength(int count)
    {
        /* Capacity is only raised here; a smaller count changes nothing. */
        if (count > physicalLength())
            items_.reserve(count);
        return *this;
    }

    int length() const { return static_cast<int>(items_.size()); }
    int logicalLength() const { return length(); }
    int physicalLength() const { return static_cast<int>(items_.capacity()); }
    bool isEmpty() const { return items_.empty(); }

    T& operator[](int index) { return items_[index]; }
    const T& operator[](int index) const { return items_[index]; }
    /* Throws std::out_of_range for a bad index, unlike operator[], which does not check. */
    T& at(int index) { return items_.at(index); }
    const T& at(int index) const { return items_.at(index); }
    /* The array must not be empty, here and in last(). */
    T& first() { return items_.front(); }
    const T& first() const { return items_.front(); }
    T& last() { return items_.back(); }
    const T& last() const { return items_.back(); }
    /** The elements in one block, or null when the array has never held any. */
    T* asArrayPtr() { return items_.data(); }
    const T* asArrayPtr() const { return items_.data(); }

private:
    std::vector<T> items_;
};
