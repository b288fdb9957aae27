#pragma once
// A note's content: its text and whether it is shown collapsed. Carried by notes
// (kNoteBoss, persistent; the story holding a note is its IOwnedItem's) and by the
// create-note command (kCreateNoteCmdBoss), whose values the new note takes.

#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class INoteData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_INOTEDATA;

    virtual const WideString& GetText() const = 0;
    virtual bool16 IsCollapsed() const = 0;

    // With `append` the text is added to the end of what is there.
    virtual void SetText(const WideString& text, bool16 append = kFalse) = 0;
    virtual void SetCollapsed(bool16 collapsed) = 0;
};
