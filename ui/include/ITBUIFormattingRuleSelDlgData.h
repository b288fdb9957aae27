#pragma once
// What the formatting rule editor is opened for, on its container widget: the document whose
// rules it edits, and whether the user cancelled it.

#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class ITBUIFormattingRuleSelDlgData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIFORMATTINGRULESELDLGDATA;

    virtual void SetDocument(const UIDRef& document) = 0;
    virtual UIDRef GetDocument() const = 0;
    virtual void SetCancelled(bool16 cancelled) = 0;
    virtual bool16 GetCancelled() const = 0;
};
