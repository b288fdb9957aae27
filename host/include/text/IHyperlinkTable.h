#pragma once
// The hyperlink objects of a document, on the document, each list in the order made.

#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/HyperlinkIDs.h"

class IHyperlinkTable : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IHYPERLINKTABLE;

    enum List : int32 { kSources = 0, kDestinations = 1, kHyperlinks = 2, kBookmarks = 3 };
    virtual int32 Count(List list) const = 0;
    virtual UID GetNth(List list, int32 n) const = 0;
};
