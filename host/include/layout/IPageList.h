#pragma once
// The document's pages in reading order: the pages of each spread of the spread list, in
// spread order. Master pages are not listed. Answers from the spreads, so it never needs
// to be kept in step with them.

#include "base/PMString.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IPageList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPAGELIST;

    virtual int32 GetPageCount() const = 0;
    virtual UID GetNthPageUID(int32 index) const = 0;  // kInvalidUID out of range
    virtual int32 GetPageIndex(UID page) const = 0;    // -1 when not a document page
    // The page's name as the document's sections number it (ISectionList::GetPageString,
    // which explains the options). A master page answers its master spread's prefix.
    virtual void GetPageString(UID page, PMString* pageString, bool16 includeSectionPrefix = kFalse,
                               bool16 absoluteNumber = kFalse, bool16 numberingStyle = kTrue,
                               bool16 prefixWhereSectionAsks = kTrue) const = 0;
};
