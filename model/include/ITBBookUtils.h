#pragma once
// Chapters of a book opened for a run and saved and closed again afterwards (on the utility
// boss): a chapter the host converted from an older version is saved over its own file when
// the book converts automatically, and is otherwise left open in a layout window for the user.

#include "TBID.h"

#include "base/IDFile.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"

class IBook;

class ITBBookUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBBOOKUTILS;

    // Opens (or finds open) the document of one chapter into `document`.
    virtual ErrorCode OpenAndConvertBookDocument(IBook* book, UID contentUID, UIDRef& document) = 0;
    // Saves and closes the chapter's document at the next idle slice, or at once.
    virtual void ScheduleSaveAndCloseCmd(const IDFile& contentFile, const UIDRef& document, IBook* book) = 0;
    virtual void ProcessSaveAndCloseCmd(const IDFile& contentFile, const UIDRef& document, IBook* book) = 0;
};
