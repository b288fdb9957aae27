#pragma once
// Breaks a text into lines that fit a width in an interface font: after the last white
// space that fits, or inside a word that holds none. Every line holds at least one code
// point and no line cuts a surrogate pair, so the lines joined give the text back whatever
// the width. The rest of the text is walked by its offset, not copied line by line.

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"

#include <string_view>

struct InterfaceFontInfo;

class TBUIStringWrapper {
public:
    TBUIStringWrapper() = default;

    // Appends the lines to `lines` (not cleared first); how many it appended. An empty text
    // gives one empty line.
    int32 WrapString(const PMString& text, const InterfaceFontInfo& font, K2Vector<PMString>& lines,
                     const PMReal& limit);
    // A leading part of `text` about as wide as `limit`: the longest part that fits when the
    // search from the estimate (the limit over the width of "a") grew, one code point more
    // when it shrank; `truncated` (may be null) tells whether the text was cut.
    PMString FitString(const PMString& text, const InterfaceFontInfo& font, bool16* truncated, const PMReal& limit);

private:
    // FitString's search over `text`, as a count of UTF-16 units.
    int32 FitLength(std::u16string_view text, const InterfaceFontInfo& font, bool16* truncated, const PMReal& limit);
    PMReal fWidthOfA = -1;
};
