#pragma once
// A document: the root object of its database. Its name is the name of its file (or
// "Untitled-n" before the first save) and is not part of the document's own data.

#include "base/PMString.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IDocument : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDOCUMENT;

    virtual PMString GetName() const = 0;
    virtual void SetName(const PMString& name) = 0;
    // Changes since the document was made, opened or last saved.
    virtual bool16 IsModified() const = 0;
    // 1 when the document has a file of its own (opened from one or saved), 0 when it has none.
    virtual int32 GetSavedState() const = 0;
    // The document's workspace (styles, swatches, layer defaults, preferences).
    virtual UIDRef GetDocWorkSpace() const = 0;

    // Building the document (its commands and the document manager only).
    virtual void SetDocWorkSpace(UID workspace) = 0;
};
