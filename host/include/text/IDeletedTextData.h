#pragma once
// The mark of a story thread that tracked changes keep as deleted text: the thread's owner
// (a hidden-text item, a footnote) holds text the user deleted while changes were tracked,
// text that is no longer part of what the story says.

#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class IDeletedTextData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDELETEDTEXTDATA;

    virtual bool16 HoldsDeletedText() const = 0;
    // Changes (inside commands: journaled for undo).
    virtual void SetHoldsDeletedText(bool16 deleted) = 0;
};
