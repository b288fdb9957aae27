#pragma once
// A hidden-text item (kHiddenTextBoss): text taken out of its story while its conditions
// are hidden, kept as a further thread of the same story (its owner this item) and held at
// one U+FEFF in the story, like a table's cells. Story walks treat the thread as they treat
// cell threads.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "text/ConditionIDs.h"

class IHiddenText : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IHIDDENTEXT;

    // The thread's start and end in the story (the end is its closing character's index, so
    // the hidden text is [start, end)); false when the story holds no thread of this item.
    virtual bool16 GetTextRange(int32* start, int32* end) const = 0;
    // The thread's span: the hidden text and its closing character.
    virtual int32 GetSpan() const = 0;
    // The index of the U+FEFF holding the item; -1 when the story no longer holds it.
    virtual int32 GetAnchorPosition() const = 0;
};
