#pragma once
// The text a widget shows: an edit box's content, a static text's or a button's title.
// A translatable text holds a string-table key and shows its translation; a text marked
// not translatable shows as it is. Setting it with notification tells the widget's
// observers (protocol IID_ITEXTCONTROLDATA, message kTextControlChangedMessage), whether the
// text changed or not: the caller asked for the notice. The same interface serves other
// texts a widget keeps beside the shown one (IID_ISTOREDTEXTDATA, IID_ILINKTARGETDATA),
// each notifying on its own interface ID.

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class ITextControlData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTCONTROLDATA;

    // `invalidate` redraws the widget; `lastInSequence` is false while a caller sets
    // several widgets in a row (kept for callers; every notice is sent at once).
    virtual void SetString(const PMString& text, bool16 invalidate = kTrue, bool16 notifyOfChange = kTrue,
                           bool16 lastInSequence = kTrue) = 0;
    // The text as set, with its translatable mark.
    virtual PMString GetString() const = 0;
    // The text as the widget shows it: translated when it is translatable.
    virtual PMString GetDisplayString() const = 0;
};
