#pragma once
// The entries of a drop-down, combo box or list. The entry "-" is a separator, which can
// be neither chosen nor selected. Each entry has a state: enabled unless set otherwise.
// Changes with notification are told on IID_ISTRINGLISTCONTROLDATA, message
// kListChangedMessage; the selection (IDropDownListController, IListBoxController) is told
// on the same protocol.

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IStringListControlData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISTRINGLISTCONTROLDATA;
    // The position that stands for "after the last entry".
    static constexpr int32 kEnd = -2;

    virtual int32 Length() const = 0;
    // Inserts before `index` (kEnd, or any index past the last: at the end).
    virtual void AddString(const PMString& text, int32 index = kEnd, bool16 invalidate = kTrue,
                           bool16 notifyOfChange = kTrue) = 0;
    // Out-of-range indexes change nothing.
    virtual void RemoveString(int32 index, bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
    virtual void SetString(int32 index, const PMString& text, bool16 invalidate = kTrue,
                           bool16 notifyOfChange = kTrue) = 0;
    virtual void Clear(bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
    // The entry at `index`, the empty text outside the list.
    virtual PMString GetString(int32 index) const = 0;
    // The first entry equal to `text` (its translation compared when translatable), or -1.
    virtual int32 GetIndex(const PMString& text, bool16 caseSensitive = kTrue) const = 0;
    virtual void EnableItem(int32 index, bool16 enable, bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue) = 0;
    virtual bool16 IsItemEnabled(int32 index) const = 0;
    // True for the separator entry "-".
    virtual bool16 IsSeparator(int32 index) const = 0;
};
