#pragma once
// The layout view's data: the document it shows and the spread the last point fell on.

#include "base/UID.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

class IDocument;

class ILayoutControlData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILAYOUTCONTROLDATA;

    // Borrowed.
    virtual IDocument* GetDocument() const = 0;
    virtual void SetDocument(const UIDRef& document) = 0;
    virtual UIDRef GetSpreadRef() const = 0;
    virtual void SetSpreadRef(const UIDRef& spread) = 0;
};
