#pragma once
// The open documents of the session and their life cycle. Each document is the root of a
// database the manager owns. The steps fire the document signals (after new, after open,
// before save, before save as, before close), and the document list tells observers of
// the session's subject (IID_IDOCUMENTLIST_PROTOCOL) which documents came and went.
//
// Opening a document calls FixUpData of every loaded plug-in that the file does not list
// among the plug-ins it was last saved with.

#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/UID.h"
#include "layout/NewDocumentSettings.h"
#include "objectmodel/IDs.h"

#include <memory>
#include <vector>

class IDataBase;
class IDocument;
class IPMUnknown;

class DocumentManager {
public:
    static DocumentManager& Get();

    ErrorCode NewDocument(const NewDocumentSettings& settings, UIDRef* document);
    // A file that is open already answers that document (no second copy of its database).
    // Errors: the database's own (missing file, not a database file), or kFailure when the
    // file's root object is not a document.
    ErrorCode OpenDocument(const IDFile& file, UIDRef* document);
    // Opens the file as a copy: a new document, named as the file, with no file of its own
    // (a save asks for one), even when the file is open already; the file stays as it was.
    ErrorCode OpenDocumentAsCopy(const IDFile& file, UIDRef* document);
    // kFailure for a document that has no file yet (save it with SaveDocumentAs).
    ErrorCode SaveDocument(const UIDRef& document);
    // The document takes the file's name; later saves go to that file.
    ErrorCode SaveDocumentAs(const UIDRef& document, const IDFile& file);
    // Writes the document to the file; the document keeps its name, its own file (or none)
    // and its unsaved changes.
    ErrorCode SaveDocumentCopy(const UIDRef& document, const IDFile& file);
    // Files the host reads as made by an older version (tests name them): opening one
    // converts it into a document that has no file yet, named as the file was; saving it
    // takes SaveDocumentAs. `older` false takes a file off the list.
    void SetOlderFormat(const IDFile& file, bool older);
    // Unsaved changes are dropped: asking the user is the caller's part.
    ErrorCode CloseDocument(const UIDRef& document);
    // Closes every document without signals or notifications (the session ends).
    void Reset();

    int32 GetDocumentCount() const;
    UIDRef GetNthDocument(int32 index) const;  // in opening order
    bool IsOpen(const IDataBase* db) const;
    // The file an open document was opened as a copy of (the folder and name its first save
    // proposes), or an empty one for a document opened from its own file or made new.
    IDFile GetCopiedFrom(const IDataBase* db) const;
    // The document the user works in: the one made, opened or set last; when it closes,
    // the newest of the others.
    UIDRef GetFrontDocument() const;
    void SetFrontDocument(const UIDRef& document);
    // The IDocument of the front document (one reference), or null.
    IDocument* QueryFrontDocument() const;
    // The document's one layout view (one reference), or null until SetLayoutView gave it
    // one. The manager holds it for the document and lets it go before the document's
    // database goes, at a close as at a reset, so that observers of the view hear the
    // view of the document, and only while it is open.
    IPMUnknown* QueryLayoutView(const IDataBase* db) const;
    void SetLayoutView(const IDataBase* db, IPMUnknown* view);

private:
    DocumentManager();
    ~DocumentManager();
    int32 FindDocument(const IDataBase* db) const;
    UIDRef Adopt(std::unique_ptr<IDataBase> db);
    void FixUpData(IDocument* document, const std::vector<PluginID>& savedBy) const;
    ErrorCode Open(const IDFile& file, UIDRef* document, bool asCopy);

    struct Entry;
    std::vector<std::unique_ptr<Entry>> fDocuments;
    IDataBase* fFront = nullptr;
    std::vector<IDFile> fOlderFormat;
    int32 fUntitledCount = 0;
};
