#pragma once
// Hyperlink destinations made from the link texts of field content, on the utility boss, for
// the subsystems that put hyperlinks on text and page items. "TBPAGE://" followed by a page
// string names a page of the document, "TBPAGE://" page "@" document a page of another
// chapter of the document's book; any other text becomes a URL destination (one of that name
// already in the document is used again). Chapters opened on the way are listed for the
// caller, who hands the list back to ScheduleSaveAndCloseDocumentsInBook once its links are in.

#include "IDFileUIDRefPair.h"
#include "TBID.h"

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class IDataBase;
class IDocument;

class ITBHyperlinkUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBHYPERLINKUTILS;

    // The destination (in the document, or for another chapter in that chapter's document),
    // or UIDRef::gNull.
    virtual UIDRef CreateHyperlinkDestination(IDocument* document, const PMString& url,
                                              K2Vector<IDFileUIDRefPair>& documents, PMString* message) const = 0;
    // The destination in `db` that a link of its document to `destination` (one of another
    // chapter) uses: the one named `name` there, made to stand for the other when missing;
    // UIDRef::gNull when none can be made. A destination of `db` itself is its own answer.
    virtual UIDRef QueryDestinationInDocument(IDataBase* db, const UIDRef& destination,
                                              const PMString& name) const = 0;
    // The chapters given a destination are saved and closed at the next idle slice, the
    // others closed unsaved.
    virtual void ScheduleSaveAndCloseDocumentsInBook(const K2Vector<IDFileUIDRefPair>& documents) const = 0;
};
