#pragma once
// What can be done with a document's file, and saving a copy of a document elsewhere. Reached
// through the document utilities: Utils<IDocumentUtils>()->QueryDocFileHandler(document).

#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IDocFileHandler : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCFILEHANDLER;

    // Whether a copy of the open document can be written.
    virtual bool16 CanSaveACopy(const UIDRef& document) const = 0;
    // Writes the document to `file`; the document keeps its name, its own file and its unsaved
    // changes. A failure leaves its code as the global error code (a file that was there stays).
    virtual void SaveACopy(const UIDRef& document, const IDFile& file, int32 uiFlags = 0) = 0;
};
