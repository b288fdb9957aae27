#pragma once
// Hyperlink destinations made from the URL texts of field content: "TBPAGE://" followed by
// the page string (or the number from 1) of a page of this document names that page; any
// other text, a page list or a page this document lacks among them, becomes a URL
// destination. A destination is named with its URL text, and a destination of that name
// already in the document is used again. Other documents of a book are never opened.

#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"

#include <utility>

class IDocument;

using IDFileUIDRefPair = std::pair<IDFile, UIDRef>;

class TBHyperlinkUtils {
public:
    // The destination (made in the document's current command sequence), or UIDRef::gNull
    // with the reason in `message` (may be nil). `documents` receives the documents opened
    // to reach a destination (none here).
    static UIDRef CreateHyperlinkDestination(IDocument* document, const PMString& url,
                                             K2Vector<IDFileUIDRefPair>& documents, PMString* message);
    // Saves and closes documents that destination creation opened.
    static void ScheduleSaveAndCloseDocumentsInBook(const K2Vector<IDFileUIDRefPair>& documents);
};
