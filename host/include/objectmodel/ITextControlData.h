#pragma once
// The text a text control (edit box, static text) shows, as the widget's data. The
// headless host keeps it as plain data: nothing draws it and nothing observes a change yet.

#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/ObjectModelIDs.h"

class ITextControlData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTCONTROLDATA;

    virtual void SetString(const PMString& text) = 0;
    virtual PMString GetString() const = 0;
};
