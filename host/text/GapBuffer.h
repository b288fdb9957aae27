#pragma once
// A sequence kept in one array with a gap at the place of the last edit. Inserting or
// removing next to the gap costs what is inserted or removed; moving the gap costs the
// elements it passes. Edits that walk through a long sequence (a table's rows deleted last
// first, cell by cell) therefore cost the distance between them, not the elements after them.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <class T>
class GapBuffer {
public:
    size_t Size() const { return fBuffer.size() - (fGapEnd - fGapStart); }
    bool Empty() const { return Size() == 0; }
    const T& operator[](size_t index) const { return fBuffer[Physical(index)]; }
    T& operator[](size_t index) { return fBuffer[Physical(index)]; }

    // The index of the first element after the gap.
    size_t GapAt() const { return fGapStart; }

    // Moves the gap to stand before element `index` (<= Size()). `crossing(element, toBack)`
    // is called with each element the gap passes, toBack when it goes from before the gap to
    // after it, before it moves.
    template <class Crossing>
    void MoveGap(size_t index, Crossing crossing)
    {
        while (fGapStart > index) {
            T& element = fBuffer[--fGapStart];
            crossing(element, true);
            fBuffer[--fGapEnd] = std::move(element);
        }
        while (fGapStart < index) {
            T& element = fBuffer[fGapEnd++];
            crossing(element, false);
            fBuffer[fGapStart++] = std::move(element);
        }
    }
    void MoveGap(size_t index)
    {
        MoveGap(index, [](T&, bool) {});
    }

    // `value` comes at the gap: it becomes element GapAt() - 1.
    void InsertAtGap(T value)
    {
        if (fGapStart == fGapEnd) Widen();
        fBuffer[fGapStart++] = std::move(value);
    }
    // The `count` elements before the gap go.
    void EraseBeforeGap(size_t count) { fGapStart -= std::min(count, fGapStart); }

    void Assign(std::vector<T> values)
    {
        fBuffer = std::move(values);
        fGapStart = fGapEnd = fBuffer.size();
    }
    std::vector<T> ToVector() const
    {
        std::vector<T> values;
        values.reserve(Size());
        values.insert(values.end(), fBuffer.begin(), fBuffer.begin() + static_cast<std::ptrdiff_t>(fGapStart));
        values.insert(values.end(), fBuffer.begin() + static_cast<std::ptrdiff_t>(fGapEnd), fBuffer.end());
        return values;
    }

private:
    size_t Physical(size_t index) const { return index < fGapStart ? index : index + (fGapEnd - fGapStart); }
    // Makes the gap as wide as half the elements, at least 16.
    void Widen()
    {
        const size_t wider = std::max<size_t>(16, Size() / 2);
        const size_t after = fBuffer.size() - fGapEnd;
        fBuffer.resize(fBuffer.size() + wider);
        std::move_backward(fBuffer.begin() + static_cast<std::ptrdiff_t>(fGapEnd),
                           fBuffer.begin() + static_cast<std::ptrdiff_t>(fGapEnd + after), fBuffer.end());
        fGapEnd += wider;
    }

    std::vector<T> fBuffer;
    size_t fGapStart = 0;  // [fGapStart, fGapEnd) holds no element
    size_t fGapEnd = 0;
};
