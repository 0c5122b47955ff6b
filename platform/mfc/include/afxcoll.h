// Collections of the framework: the growable string array.
#pragma once

#include "afxstr.h"

#include <vector>

/** Growable array of CString; indices count from 0. */
class CStringArray {
public:
    CStringArray() = default;
    CStringArray(const CStringArray&) = default;
    CStringArray& operator=(const CStringArray&) = default;
    virtual ~CStringArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(v_.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return v_.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    /** Grows with empty strings or cuts to newSize elements. */
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1) { v_.resize(static_cast<size_t>(newSize)); }

    const CString& GetAt(INT_PTR i) const { return v_[static_cast<size_t>(i)]; }
    void SetAt(INT_PTR i, LPCSTR s) { v_[static_cast<size_t>(i)] = s; }
    CString& ElementAt(INT_PTR i) { return v_[static_cast<size_t>(i)]; }
    const CString& operator[](INT_PTR i) const { return GetAt(i); }
    CString& operator[](INT_PTR i) { return ElementAt(i); }
    const CString* GetData() const { return v_.data(); }
    CString* GetData() { return v_.data(); }

    /** Appends; the new element's index. */
    INT_PTR Add(LPCSTR s)
    {
        v_.emplace_back(s);
        return GetSize() - 1;
    }
    INT_PTR Add(const CString& s)
    {
        v_.push_back(s);
        return GetSize() - 1;
    }
    /** Appends every element of src; the index of the first appended one. */
    INT_PTR Append(const CStringArray& src)
    {
        INT_PTR first = GetSize();
        v_.insert(v_.end(), src.v_.begin(), src.v_.end());
        return first;
    }
    void Copy(const CStringArray& src) { v_ = src.v_; }
    /** Inserts count copies of s before index (index may be GetSize()). */
    void InsertAt(INT_PTR index, LPCSTR s, INT_PTR count = 1)
    {
        v_.insert(v_.begin() + index, static_cast<size_t>(count), CString(s));
    }
    void InsertAt(INT_PTR index, const CString& s, INT_PTR count = 1)
    {
        v_.insert(v_.begin() + index, static_cast<size_t>(count), s);
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        v_.erase(v_.begin() + index, v_.begin() + index + count);
    }
    void RemoveAll() { v_.clear(); }
    void FreeExtra() { v_.shrink_to_fit(); }

private:
    std::vector<CString> v_;
};
