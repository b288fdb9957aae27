#pragma once
// Document utilities on the utility boss: the file handler of a document.

#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IDocFileHandler;

class IDocumentUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENTUTILS;

    // The handler of the document's file (one reference), or null for no open document.
    virtual IDocFileHandler* QueryDocFileHandler(const UIDRef& document) const = 0;
};
