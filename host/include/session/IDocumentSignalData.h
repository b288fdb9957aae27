#pragma once
// The document a document signal is about, queried on the signal manager.

#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "session/SessionIDs.h"

class IDocumentSignalData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENTSIGNALDATA;

    virtual UIDRef GetDocument() const = 0;
};
