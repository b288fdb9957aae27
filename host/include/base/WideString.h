/*
 * Wraps a single UTF-16 string and keeps nothing beside it, so edits through Append, clear or the
 * writable Units() show at once in lengths and comparisons.
 */
#pragma once
// The host's plain UTF-16 text, without a translation flag: story text and field
// content travel in it. Positions count code units.

#include "base/BaseTypes.h"

#include <string>
#include <string_view>

class PMString;
class IPMStream;

class WideString {
public:
    WideString() = default;
    explicit WideString(const PMString& text);
    explicit WideString(std::u16string_view units) : fUnits(units) {}
    explicit WideString(const char* utf8);

    int32 Length() const { return static_cast<int32>(fUnits.size()); }
    // A character above U+FFFF counts twice: U+1F600 is stored as D83D DE00 and gives 2.
    int32 CharCount() const { return Length(); }
    bool empty() const { return fUnits.empty(); }
    void clear() { fUnits.clear(); }
    // The index is not checked: `i` must lie between 0 and Length(), and Length() itself reads the
    // terminating zero.
    textchar operator[](int32 i) const { return fUnits[static_cast<size_t>(i)]; }
    const std::u16string& Units() const { return fUnits; }
    std::u16string& Units() { return fUnits; }

    WideString& Append(const WideString& other)
    {
        fUnits += other.fUnits;
        return *this;
    }
    WideString& Append(textchar unit)
    {
        fUnits.push_back(unit);
        return *this;
    }
    WideString Substring(int32 position, int32 count = -1) const;
    int32 IndexOf(textchar unit, int32 start = 0) const;
    std::string GetUTF8String() const;
    void ReadWrite(IPMStream* stream);

    friend bool operator==(const WideString& a, const WideString& b) { return a.fUnits == b.fUnits; }
    // Orders by code unit value, not by language: "Z" (0x5A) comes before "a" (0x61).
    friend bool operator<(const WideString& a, const WideString& b) { return a.fUnits < b.fUnits; }

private:
    std::u16string fUnits;
};
