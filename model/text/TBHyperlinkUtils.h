#pragma once
// Hyperlink destinations made from the URL texts of field content. "TBPAGE://" followed by a
// page string of a page of this document names that page; "TBPAGE://" page "@" document
// names a page of another chapter of the book holding this document, and a page this
// document lacks is looked for in the book's chapters. Pages are found by their page strings
// only: a page string that the named chapter (or, without one, every chapter) lacks leaves
// the link unresolved, never a page at that position. Any other text becomes a URL
// destination. A destination is named with its URL text, and one of that
// name already in the document is used again.
//
// Chapters opened to reach a page stay open while the caller inserts its hyperlinks; they
// are listed in `documents`, which the caller hands back afterwards: the chapter given a
// destination is then saved and closed, the others closed unsaved.

#include "IDFileUIDRefPair.h"

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"

class IDataBase;
class IDocument;

class TBHyperlinkUtils {
public:
    // The destination (made in its document's current command sequence; for another
    // chapter, in that chapter's document), or UIDRef::gNull.
    static UIDRef CreateHyperlinkDestination(IDocument* document, const PMString& url,
                                             K2Vector<IDFileUIDRefPair>& documents, PMString* message);
    // The destination of `db` that stands for `destination`, one of another chapter: the one
    // named `name`, made as an external destination when missing; `destination` itself when
    // it lies in `db`; UIDRef::gNull when none can be made.
    static UIDRef DestinationInDocument(IDataBase* db, const UIDRef& destination, const PMString& name);
    // Saves and closes, at the next idle slice, the chapters given a destination, and closes
    // the others unsaved. The list is left as it is.
    static void ScheduleSaveAndCloseDocumentsInBook(const K2Vector<IDFileUIDRefPair>& documents);
};
