#pragma once
// A book's chapters, in book order (on kBookBoss).

#include "base/IDFile.h"
#include "base/UID.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

class IBookContentMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IBOOKCONTENTMGR;

    virtual int32 GetContentCount() const = 0;
    // kInvalidUID past the end.
    virtual UID GetNthContent(int32 index) const = 0;
    // -1 when the content is not in the book.
    virtual int32 GetContentIndex(UID content) const = 0;
    // A new chapter for the document file, at the end (journaled).
    virtual UID AppendContent(const IDFile& documentFile) = 0;
};
