#pragma once
// The HTML tags field content may carry, in the order they are tried: earlier rows win
// ("<B>" before "<B", every specific row before the catch-all "<"). Tag texts are upper
// case; the field text is upper-cased to match them. This is also the list of supported
// tags the tag report shows.

#include "base/BaseTypes.h"

#include <array>
#include <string_view>

enum TBHTMLTagID : int32 {
    kBoldOn = 0,
    kBoldOff = 1,
    kUnderlineOn = 2,
    kUnderlineOff = 3,
    kItalicOn = 4,
    kItalicOff = 5,
    kSuperScriptOn = 6,
    kSuperScriptOff = 7,
    kSubScriptOn = 8,
    kSubScriptOff = 9,
    kStrikeThroughOn = 10,
    kStrikeThroughOff = 11,
    kSmallOn = 12,
    kSmallOff = 13,
    kFontOn = 15,
    kFontOff = 16,
    kParagraphOn = 17,
    kParagraphOff = 18,
    kOrderedListOn = 19,
    kOrderedListOff = 20,
    kUnOrderedListOn = 21,
    kUnOrderedListOff = 22,
    kLineItemOn = 23,
    kLineItemOff = 24,
    kBreak = 25,
    kOtherTag = 26,
    kTable = 27,
    kImage = 31,
    kStyleBlock = 32,
    kHyperlinkStart = 33,
    kHyperlinkEnd = 34,
};

struct TBHTMLTagEntry {
    int16 fTakesAttributes;  // 1: the tag text is followed by attributes up to ">"
    std::u16string_view fTagText;
    int32 fTagID;
};

// 50 rows, then the row with an empty tag text that ends every walk.
extern const std::array<TBHTMLTagEntry, 51> gHTMLTagTable;
