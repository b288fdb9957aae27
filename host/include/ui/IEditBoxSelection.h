#pragma once
// The selected characters of an edit box, from start to end (equal: the caret). Positions
// are held inside the text: a selection past its end ends at its end.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IEditBoxSelection : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IEDITBOXSELECTION;

    virtual void GetSelection(int32& start, int32& end) const = 0;
    virtual void SetSelection(int32 start, int32 end) = 0;
};
