#pragma once
// The layout user interface as a utility: which document the user looks at. Tests choose
// the front document through DocumentManager::SetFrontDocument.

#include "objectmodel/IPMUnknown.h"

class IDocument;

// Kept here rather than in LayoutIDs.h, which nearly every source includes.
constexpr PMIID IID_ILAYOUTUIUTILS{0x1D03E};
constexpr ImplementationID kLayoutUIUtilsImpl{0xF08BF0};  // a number of the text module's range

class ILayoutUIUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILAYOUTUIUTILS;

    // The front layout document (one reference), or null when no document is open.
    virtual IDocument* QueryFrontDocument() const = 0;
};
