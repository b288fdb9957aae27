#pragma once
// An ordered list of reference-counted objects that owns one reference per element (an
// object in the list twice holds two). Works for any T with AddRef and Release, so it
// serves the family of ITBRefCountedObject and the few classes that count themselves.
//
// Out-of-range indices are not errors: the getters answer nil and Remove does nothing.

#include "TBPrefetch.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"

#include <algorithm>
#include <utility>
#include <vector>

template <class T>
class TBRefCountedList {
public:
    // Answers true when a must come before b; must be a strict weak order.
    using CompareProc = bool (*)(void const* a, void const* b);

    TBRefCountedList() = default;
    // A copy holds its own reference on every element.
    TBRefCountedList(const TBRefCountedList& other) { Append(other); }
    ~TBRefCountedList() { EmptyList(); }

    // The new references are taken before the old ones are dropped, so assigning a list
    // that one of this list's elements owns (or the list itself) keeps `other` alive.
    TBRefCountedList& operator=(const TBRefCountedList& other)
    {
        K2Vector<T*> elements(other.fElements);
        for (T* element : elements) AddRefTo(element);
        std::swap(fElements, elements);
        ReleaseAll(elements);
        return *this;
    }

    // The two lists trade their elements, each reference staying where it was: a list that
    // takes another's place costs no count taken or dropped.
    void Swap(TBRefCountedList& other) noexcept { std::swap(fElements, other.fElements); }

    int32 Length() const { return fElements.Length(); }

    // Borrowed: no reference is added.
    T* GetAt(uint32 index) const { return index < Size() ? fElements[index] : nullptr; }

    // One reference for the caller, who releases it.
    T* QueryByIndex(uint32 index) const
    {
        T* element = GetAt(index);
        AddRefTo(element);
        return element;
    }

    void Append(T* element)
    {
        fElements.Append(element);
        AddRefTo(element);
    }

    // Inserts `element` directly after the element at `index`: -1 puts it first and
    // Length() - 1 last. Indices beyond either end are held to that end.
    void Append(T* element, int32 index)
    {
        const int64 position = std::clamp<int64>(int64{index} + 1, 0, Length());
        fElements.Insert(fElements.begin() + position, element);
        AddRefTo(element);
    }

    // Appends every element of `other` in order; appending a list to itself doubles it.
    void Append(const TBRefCountedList& other)
    {
        const int32 count = other.Length();
        fElements.Preallocate(fElements.size() + static_cast<size_t>(count));
        for (int32 i = 0; i < count; ++i) Append(other.fElements[static_cast<size_t>(i)]);
    }

    // The element leaves the list before it is released, so its destructor never sees
    // itself in a list that no longer owns it.
    void Remove(uint32 index)
    {
        if (index >= Size()) return;
        T* element = fElements[index];
        fElements.Remove(static_cast<int32>(index));
        ReleaseFrom(element);
    }

    // Unstable: elements that compare equal keep no particular order. Counts are untouched.
    void Sort(CompareProc compare)
    {
        std::sort(fElements.begin(), fElements.end(), [compare](const T* a, const T* b) { return compare(a, b); });
    }
    // Elements that compare equal keep their order.
    void StableSort(CompareProc compare)
    {
        std::stable_sort(fElements.begin(), fElements.end(),
                         [compare](const T* a, const T* b) { return compare(a, b); });
    }

    // Puts `element` at `index` in place of the element there, which is released after the new
    // reference is taken (so replacing an element by itself keeps it alive).
    void Replace(uint32 index, T* element)
    {
        if (index >= Size()) return;
        AddRefTo(element);
        T* old = fElements[index];
        fElements[index] = element;
        ReleaseFrom(old);
    }

    // Rearranges the elements from `first` on: the one at first + i becomes the one that stood
    // at first + order[i]. Counts are untouched. False, and the list as it was, unless `order`
    // is a rearrangement of 0 .. order.size() - 1 within the list.
    bool Permute(uint32 first, const std::vector<size_t>& order)
    {
        if (first > Size() || order.size() > Size() - first) return false;
        std::vector<bool> seen(order.size(), false);
        for (size_t from : order) {
            if (from >= order.size() || seen[from]) return false;
            seen[from] = true;
        }
        std::vector<T*> old(fElements.begin() + first, fElements.begin() + first + order.size());
        for (size_t i = 0; i < order.size(); ++i) fElements[first + i] = old[order[i]];
        return true;
    }

    void Reserve(int32 count)
    {
        if (count > 0) fElements.Preallocate(static_cast<size_t>(count));
    }

    // Borrowed elements in order; valid until the list changes.
    T* const* begin() const { return fElements.data(); }
    T* const* end() const { return fElements.data() + fElements.size(); }
    // Rearranging through these leaves every count as it was.
    T** begin() { return fElements.data(); }
    T** end() { return fElements.data() + fElements.size(); }

    // Takes the element at `position` out without releasing it: its reference passes to the
    // caller. Answers the position after it (end() for a position outside the list).
    T** Erase(T** position)
    {
        if (position < begin() || position >= end()) return end();
        const auto index = static_cast<int32>(position - begin());
        fElements.Remove(index);
        return begin() + index;
    }

    // Releases every element, first to last, then leaves the list empty.
    void EmptyList()
    {
        K2Vector<T*> elements;
        std::swap(fElements, elements);
        ReleaseAll(elements);
    }

private:
    uint32 Size() const { return static_cast<uint32>(fElements.size()); }

    static void AddRefTo(T* element)
    {
        if (element) element->AddRef();
    }
    static void ReleaseFrom(T* element)
    {
        if (element) element->Release();
    }
    // The elements of a long list lie all over memory: later ones are asked for while the
    // current one is released, instead of each count waiting for memory in turn.
    static void ReleaseAll(const K2Vector<T*>& elements)
    {
        constexpr size_t kAhead = 16;
        const size_t count = elements.size();
        for (size_t i = 0; i < count; ++i) {
            if (i + kAhead < count && elements[i + kAhead]) TBPrefetch(elements[i + kAhead]);
            ReleaseFrom(elements[i]);
        }
    }

    K2Vector<T*> fElements;
};
