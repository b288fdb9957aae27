#pragma once
// A text selection: the story and the selected range (a caret when empty). The selection
// sets it; concrete suites read it.

#include "base/RangeData.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "selection/SelectionIDs.h"

class ITextModel;

class ITextTarget : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTTARGET;

    // UIDRef::gNull when no text is selected.
    virtual UIDRef GetTextModel() const = 0;
    // The story (one reference), or null.
    virtual ITextModel* QueryTextModel() const = 0;
    virtual RangeData GetRange() const = 0;

    virtual void SetTarget(const UIDRef& story, const RangeData& range) = 0;
};
