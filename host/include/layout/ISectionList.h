#pragma once
// The document's sections and the page numbers they give. Pages before the first section
// (all pages of a document without sections) are numbered 1, 2, 3 in arabic digits
// without a prefix. Sections are listed in the order of their first pages.
//
// Page strings take four options:
//   includeSectionPrefix    the section's prefix goes before the number;
//   absoluteNumber          the page's place in the document (1 the first page) in arabic
//                           digits and nothing else: sections play no part;
//   numberingStyle          the number in the section's style (roman, letters); off:
//                           arabic digits;
//   prefixWhereSectionAsks  the prefix also goes before the number when the section
//                           includes its prefix in page numbers.

#include "base/PMString.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class ISectionList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISECTIONLIST;

    virtual int32 GetSectionCount() const = 0;
    virtual UID GetNthSectionUID(int32 index) const = 0;   // kInvalidUID out of range
    virtual int32 GetSectionIndex(UID section) const = 0;  // -1 when not listed
    // The section that numbers the page; kInvalidUID for a page before the first section
    // or no document page.
    virtual UID GetSectionForPage(UID page) const = 0;
    // The section whose first page is `page`, or kInvalidUID.
    virtual UID GetSectionStartingAt(UID page) const = 0;
    // The page's number in its section's numbering; 0 for no document page.
    virtual int32 GetPageNumber(UID page) const = 0;
    // Empty for no document page.
    virtual void GetPageString(UID page, PMString* pageString, bool16 includeSectionPrefix = kFalse,
                               bool16 absoluteNumber = kFalse, bool16 numberingStyle = kTrue,
                               bool16 prefixWhereSectionAsks = kTrue) const = 0;

    // Changes (inside commands: journaled for undo). The list keeps its order itself.
    virtual void AddSection(UID section) = 0;
    virtual void RemoveSection(UID section) = 0;
};
