#pragma once
// The text selection suite of a selection (on its abstract selection boss): what a text
// tool does to the text selection of the view the selection belongs to. Only the story's
// own view selects; a story of another document is refused.

#include "base/RangeData.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "selection/SelectionIDs.h"

class ITextSelectionSuite : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTSELECTIONSUITE;

    // How a new text selection meets the one there was: a headless view holds one range, so
    // the new one replaces it.
    enum eAction : int32 { kReplace = 0, kDefaultAction = kReplace };

    // `range` of `story` (a caret when empty) becomes the selection. `primary`, where a view
    // would keep one range active among several, is not used: a headless selection holds one.
    // False, the selection as it was, for a story of another document or a range outside it.
    virtual bool16 SetTextSelection(const UIDRef& story, const RangeData& range, eAction action = kDefaultAction,
                                    const RangeData* primary = nullptr) = 0;
    // Whether text (a caret or a range) is selected.
    virtual bool16 IsTextSelection() const = 0;
};
