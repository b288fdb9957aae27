#pragma once
// An interactive form field of a page item (a button, a multi-state object): its name, by
// which scripts and exports find it.

#include "base/PMString.h"
#include "layout/LayoutIDs.h"
#include "layout/MultiStateIDs.h"
#include "objectmodel/IPMUnknown.h"

class IFormField : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IFORMFIELD;

    virtual PMString GetName() const = 0;
    // Inside a command: journaled for undo.
    virtual void SetName(const PMString& name) = 0;
};
