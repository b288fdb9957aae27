#pragma once
// A story's characters in a gap buffer: the free space stands where the last edit was made,
// so an edit moves only the characters between it and the edit before, not every character
// after it. Edits walking through a long story cost what they change.

#include <cstddef>
#include <string>
#include <string_view>

class TextBuffer {
public:
    TextBuffer() = default;
    explicit TextBuffer(std::u16string units);

    size_t size() const { return fUnits.size() - fGap; }
    char16_t operator[](size_t at) const { return fUnits[at < fGapStart ? at : at + fGap]; }
    // [at, at + count), cut to the text.
    std::u16string substr(size_t at, size_t count) const;
    std::u16string str() const { return substr(0, size()); }

    // [at, at + count), cut to the text, gives way to `with`.
    void replace(size_t at, size_t count, std::u16string_view with);
    void insert(size_t at, std::u16string_view text) { replace(at, 0, text); }
    void erase(size_t at, size_t count) { replace(at, count, {}); }
    void push_back(char16_t unit) { replace(size(), 0, std::u16string_view(&unit, 1)); }

private:
    void MoveGap(size_t at);
    // Makes the gap hold at least `count` units.
    void Reserve(size_t count);

    // The text is [0, fGapStart) and [fGapStart + fGap, end); the gap's units mean nothing.
    std::u16string fUnits;
    size_t fGapStart = 0;
    size_t fGap = 0;
};
