#pragma once
// The layout user interface as a utility: which document the user looks at. Tests choose
// the front document through DocumentManager::SetFrontDocument.

#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IDocument;


class ILayoutUIUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILAYOUTUIUTILS;

    // The front layout document (one reference), or null when no document is open.
    virtual IDocument* QueryFrontDocument() const = 0;
    // The layout view of the front document (one reference), or null when it has none.
    virtual IPMUnknown* QueryFrontLayoutView() const = 0;
};
