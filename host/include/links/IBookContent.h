#pragma once
// One chapter of a book: the document file it stands for.

#include "base/IDFile.h"
#include "base/PMString.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

class IBookContent : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IBOOKCONTENT;

    // Fills `file`; false when the chapter names no file.
    virtual bool16 GetContentFile(IDFile& file) const = 0;
    virtual void SetContentFile(const IDFile& file) = 0;
    // The chapter's name as the book lists it: its file's name with the extension.
    virtual PMString GetShortName() const = 0;
};
