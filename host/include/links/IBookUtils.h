#pragma once
// Chapters of books and their documents (on the utility boss).

#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/UID.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

class IBook;
class ICommand;
class IDataBase;
class IDocument;

class IBookUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IBOOKUTILS;

    // The open document of a chapter (one reference), or null. `file` receives the
    // chapter's file and `fileExists` whether it is on disk; `flags` is kept for callers
    // that pass one.
    virtual IDocument* FindDocFromContentUID(IDataBase* bookDB, UID content, IDFile& file, bool16& fileExists,
                                             int32 flags) = 0;
    // A command that opens the document file (one reference), or null for an empty file.
    virtual ICommand* CreateOpenDocCommand(const IDFile& file) = 0;
    // Opens the chapter's document (or answers it when it is open). `opened` receives the
    // documents this call opened.
    virtual ErrorCode OpenBookDoc(IDataBase* bookDB, UID content, UIDRef& document, K2Vector<UIDRef>& opened) = 0;
    // Whether a chapter of the book is the document (an open document that has its file).
    virtual bool16 IsDocumentInBook(IBook* book, const UIDRef& document) = 0;
};
