#pragma once
// Checking a document against the data, on the utility boss: every placement of a field in
// the document is counted on its field and gives the field its document state, and a
// placement that differs is marked, without changing any content.

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class UIDRef;

class ITBSyncWithDocument : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBSYNCWITHDOCUMENT;

    // One check over every story of the document, then over every frame. It adds to the
    // fields' counts and states: a caller that wants them anew resets them first.
    virtual void SyncWithDocument(const UIDRef& document) const = 0;
};
