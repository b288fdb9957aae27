#pragma once
// A page item's hyperlink source reference: the source (a kHyperlinkPageItemSourceBoss of the
// item's document) that a hyperlink may start from, or kInvalidUID. Outside a document (in a
// snippet or a library, where there are no hyperlink objects) and in documents saved before
// page items had sources, an item carries the URL it links to instead; copying it into a
// document, or opening such a document, turns the URL into a source, a URL destination and
// a hyperlink. Changed only by the hyperlink command and by copies.

#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/HyperlinkIDs.h"

class IHyperlinkPageItemSourceData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IHYPERLINKPAGEITEMSOURCEDATA;

    virtual UID GetSourceUID() const = 0;
    // Empty while the item's link, if any, is its source's.
    virtual PMString GetCarriedURL() const = 0;
};
