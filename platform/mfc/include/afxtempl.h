// Collection templates of the framework: the growable array of values.
#pragma once

#include "afx.h"

#include <utility>
#include <vector>

/** Growable array of TYPE values, copied in and out; indices count from 0. */
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    CArray() = default;
    CArray(const CArray&) = default;
    CArray& operator=(const CArray&) = default;
    virtual ~CArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(v_.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return v_.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    /** Grows with value-initialised elements or cuts to newSize elements. */
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1) { v_.resize(static_cast<size_t>(newSize)); }

    const TYPE& GetAt(INT_PTR i) const { return v_[static_cast<size_t>(i)]; }
    TYPE& GetAt(INT_PTR i) { return v_[static_cast<size_t>(i)]; }
    void SetAt(INT_PTR i, ARG_TYPE e) { v_[static_cast<size_t>(i)] = e; }
    TYPE& ElementAt(INT_PTR i) { return v_[static_cast<size_t>(i)]; }
    const TYPE& ElementAt(INT_PTR i) const { return v_[static_cast<size_t>(i)]; }
    const TYPE& operator[](INT_PTR i) const { return GetAt(i); }
    TYPE& operator[](INT_PTR i) { return ElementAt(i); }
    const TYPE* GetData() const { return v_.data(); }
    TYPE* GetData() { return v_.data(); }

    /** Appends; the new element's index. */
    INT_PTR Add(ARG_TYPE e)
    {
        v_.push_back(e);
        return GetSize() - 1;
    }
    /** Sets element i, growing the array when i is beyond its end. */
    void SetAtGrow(INT_PTR i, ARG_TYPE e)
    {
        if (i >= GetSize()) SetSize(i + 1);
        v_[static_cast<size_t>(i)] = e;
    }
    INT_PTR Append(const CArray& src)
    {
        INT_PTR first = GetSize();
        v_.insert(v_.end(), src.v_.begin(), src.v_.end());
        return first;
    }
    void Copy(const CArray& src) { v_ = src.v_; }
    /** Inserts count copies of e before index (index may be GetSize()). */
    void InsertAt(INT_PTR index, ARG_TYPE e, INT_PTR count = 1)
    {
        v_.insert(v_.begin() + index, static_cast<size_t>(count), e);
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        v_.erase(v_.begin() + index, v_.begin() + index + count);
    }
    void RemoveAll() { v_.clear(); }
    void FreeExtra() { v_.shrink_to_fit(); }

private:
    std::vector<TYPE> v_;
};
