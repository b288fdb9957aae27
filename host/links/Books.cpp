// Books: a file listing chapter documents, the application's open books, and the utilities
// that find, open and name chapters' documents.

#include "links/IBook.h"
#include "links/IBookContent.h"
#include "links/IBookContentMgr.h"
#include "links/IBookManager.h"
#include "links/IBookUtils.h"

#include "base/IPMStream.h"
#include "base/StreamUtil.h"
#include "commands/ICommand.h"
#include "database/ChangeJournal.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/IDocumentCommands.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// One path for both directions: the string starts with the current path, which is written out when
// saving and replaced when loading. An empty path loads as an empty IDFile, and a non-empty one is
// taken as UTF-8.
void XferFile(IPMStream* stream, IDFile& file)
{
    PMString path(file.GetPathString().c_str(), PMString::kDontTranslateDuringCall);
    path.ReadWrite(stream);
    if (stream->IsReading()) file = path.empty() ? IDFile() : IDFile(std::filesystem::u8path(path.GetUTF8String()));
}

// Persistent settings of a book; its title and file come from the database it lives in, so saving
// under another name changes both.
class Book : public CPMUnknown<IBook> {
public:
    explicit Book(IPMUnknown* boss) : CPMUnknown<IBook>(boss) {}

    PMString GetBookTitleName() const override
    {
        return PMString(GetBookFileSpec().GetPath().stem().string().c_str(), PMString::kDontTranslateDuringCall);
    }
    IDFile GetBookFileSpec() const override
    {
        IDataBase* db = ::GetDataBase(this);
        // A database without a file gives an empty IDFile, not an error.
        return db && db->HasFile() ? IDFile(db->GetFile()) : IDFile();
    }
    bool16 GetAutoConvert() const override { return fAutoConvert; }
    void SetAutoConvert(bool16 convert) override
    {
        if (convert == fAutoConvert) return;
        PreDirty();
        fAutoConvert = convert;
    }
    UID GetMasterDocument() const override
    {
        if (fMaster != kInvalidUID) return fMaster;
        // A book whose master was never chosen follows its first chapter, as a host book does.
        InterfacePtr<IBookContentMgr> contents(this, IID_IBOOKCONTENTMGR);
        // With no chapters, index 0 is out of range and the result is kInvalidUID.
        return contents ? contents->GetNthContent(0) : kInvalidUID;
    }
    // Setting kInvalidUID makes the book follow its first chapter again.
    void SetMasterDocument(UID content) override
    {
        if (content == fMaster) return;
        PreDirty();
        fMaster = content;
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        // The order of these transfers is the stored layout: version, flag, master. It serves
        // reading and writing alike, so a reordering would misread existing books.
        int16 version = kVersion;
        stream->XferInt16(version);
        stream->XferBool(fAutoConvert);
        stream->XferReference(fMaster);
    }

private:
    static constexpr int16 kVersion = 1;
    bool16 fAutoConvert = kFalse;
    UID fMaster;
};

// Keeps the book's chapters as an ordered list of UIDs; the chapter objects themselves live in the
// same database.
class BookContentMgr : public CPMUnknown<IBookContentMgr> {
public:
    explicit BookContentMgr(IPMUnknown* boss) : CPMUnknown<IBookContentMgr>(boss) {}

    int32 GetContentCount() const override { return static_cast<int32>(fContents.size()); }
    UID GetNthContent(int32 index) const override
    {
        return index >= 0 && index < GetContentCount() ? fContents[index] : kInvalidUID;
    }
    int32 GetContentIndex(UID content) const override
    {
        const auto found = std::find(fContents.begin(), fContents.end(), content);
        // -1 means that the UID is not a chapter of this book.
        return found == fContents.end() ? -1 : static_cast<int32>(found - fContents.begin());
    }
    UID AppendContent(const IDFile& documentFile) override
    {
        IDataBase* db = ::GetDataBase(this);
        if (!db || documentFile.IsEmpty()) return kInvalidUID;
        const UID content = db->NewUID(kBookContentBoss);
        InterfacePtr<IBookContent> chapter(db, content, IID_IBOOKCONTENT);
        if (!chapter) return kInvalidUID;
        // The chapter gets its file before its UID is listed, so the list does not name a chapter
        // that has yet to be filled in. Files are not compared, so the same document appended
        // twice becomes two chapters.
        chapter->SetContentFile(documentFile);
        PreDirty();
        fContents.push_back(content);
        return content;
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int16 version = kVersion;
        stream->XferInt16(version);
        int32 count = GetContentCount();
        stream->XferInt32(count);
        // A damaged file may ask for more chapters than its bytes hold.
        if (stream->IsReading()) StreamUtil::CheckStoredCount(stream, count, StreamUtil::kReferenceBytes);
        // The list is sized before the loop, which then fills it on reading or sends it on
        // writing. A negative count becomes an empty list.
        if (stream->IsReading()) fContents.assign(std::max(count, 0), kInvalidUID);
        for (UID& content : fContents) stream->XferReference(content);
    }

private:
    static constexpr int16 kVersion = 1;
    std::vector<UID> fContents;
};

class BookContent : public CPMUnknown<IBookContent> {
public:
    explicit BookContent(IPMUnknown* boss) : CPMUnknown<IBookContent>(boss) {}

    bool16 GetContentFile(IDFile& file) const override
    {
        // The file is assigned even when the answer is kFalse; the caller then holds an empty one.
        file = fFile;
        return fFile.IsEmpty() ? kFalse : kTrue;
    }
    void SetContentFile(const IDFile& file) override
    {
        if (file == fFile) return;
        PreDirty();
        fFile = file;
    }
    PMString GetShortName() const override
    {
        return PMString(fFile.GetFileNameString().c_str(), PMString::kDontTranslateDuringCall);
    }

    void ReadWrite(IPMStream* stream, ImplementationID)
    {
        int16 version = kVersion;
        stream->XferInt16(version);
        XferFile(stream, fFile);
    }

private:
    static constexpr int16 kVersion = 1;
    IDFile fFile;
};

// Owns one database per open book, in opening order. The IBook pointers it gives out are not
// counted references: they belong to the database and end with CloseBook, CloseAll or the manager
// itself.
class BookManager : public CPMUnknown<IBookManager> {
public:
    explicit BookManager(IPMUnknown* boss) : CPMUnknown<IBookManager>(boss) {}
    ~BookManager() override { CloseAll(); }

    int32 GetBookCount() const override { return static_cast<int32>(fBooks.size()); }
    IBook* GetNthBook(int32 index) const override
    {
        return index >= 0 && index < GetBookCount() ? BookOf(fBooks[index].get()) : nullptr;
    }
    IBook* FindBook(const IDFile& file) const override
    {
        for (const auto& db : fBooks)
            if (db->HasFile() && IDFile(db->GetFile()) == file) return BookOf(db.get());
        return nullptr;
    }
    IBook* NewBook(const IDFile& file) override
    {
        // A file whose book is open here is refused, so two databases do not stand for one file.
        if (file.IsEmpty() || FindBook(file)) return nullptr;
        std::unique_ptr<IDataBase> db = DataBaseFactory::CreateDataBase(file.GetFileNameString());
        if (!db) return nullptr;
        // A new book starts its history empty, as a new document does.
        const bool undo = db->SetUndoSupport(false);
        // BookOf reaches a book through the root UID, so the root has to be set before the
        // database joins the list.
        db->SetRootUID(db->NewUID(kBookBoss));
        db->SetUndoSupport(undo);
        // The database is still a local here; if saving fails it is destroyed on return and the
        // list stays as it was.
        if (db->SaveAs(file.GetPath()) != kSuccess) return nullptr;
        db->GetUndoHistory().Discard();
        // Moving the unique_ptr does not move the database, so IBook pointers given out earlier
        // survive growth of the vector.
        fBooks.push_back(std::move(db));
        return BookOf(fBooks.back().get());
    }
    IBook* OpenBook(const IDFile& file, ErrorCode* error) override
    {
        if (error) *error = kSuccess;
        if (IBook* open = FindBook(file)) return open;
        int32 code = kSuccess;
        std::unique_ptr<IDataBase> db = DataBaseFactory::OpenDataBase(file.GetPath(), &code);
        // A file can open as a database and still have no book at its root. The code is then
        // kSuccess, so kFailure is reported in its place.
        if (!db || !BookOf(db.get())) {
            if (error) *error = code != kSuccess ? code : kFailure;
            return nullptr;
        }
        fBooks.push_back(std::move(db));
        return BookOf(fBooks.back().get());
    }
    ErrorCode SaveBook(IBook* book) override
    {
        IDataBase* db = book ? ::GetDataBase(book) : nullptr;
        if (!db || Find(db) < 0) return kFailure;
        return db->Save();
    }
    ErrorCode CloseBook(IBook* book) override
    {
        // The index is found through the book's database, so a book this manager does not hold
        // gives kFailure.
        const int32 index = book ? Find(::GetDataBase(book)) : -1;
        if (index < 0) return kFailure;
        // Erasing destroys the database and the book with it, so the caller's pointer must not be
        // used afterwards. Nothing is saved here; SaveBook has to come first if changes matter.
        fBooks.erase(fBooks.begin() + index);
        return kSuccess;
    }
    void CloseAll() override
    {
        while (!fBooks.empty()) fBooks.pop_back();
    }

private:
    // Borrowed: the root of a database the manager owns.
    static IBook* BookOf(IDataBase* db)
    {
        InterfacePtr<IBook> book(db, db->GetRootUID(), IID_IBOOK);
        return book.get();
    }
    // Compares addresses, not files, so a second database on the same file would not match.
    int32 Find(const IDataBase* db) const
    {
        for (size_t i = 0; i < fBooks.size(); ++i)
            if (fBooks[i].get() == db) return static_cast<int32>(i);
        return -1;
    }

    std::vector<std::unique_ptr<IDataBase>> fBooks;
};

class BookUtils : public CPMUnknown<IBookUtils> {
public:
    explicit BookUtils(IPMUnknown* boss) : CPMUnknown<IBookUtils>(boss) {}

    IDocument* FindDocFromContentUID(IDataBase* bookDB, UID content, IDFile& file, bool16& fileExists,
                                     int32) override
    {
        // Set before the first return, so the caller gets a definite answer even for a UID that is
        // no chapter.
        fileExists = kFalse;
        InterfacePtr<IBookContent> chapter(bookDB, content, IID_IBOOKCONTENT);
        if (!chapter || !chapter->GetContentFile(file)) return nullptr;
        std::error_code ignored;
        // Existence on disk and being open are answered separately: an open document whose file
        // was removed gives kFalse here and is still returned.
        fileExists = std::filesystem::exists(file.GetPath(), ignored) ? kTrue : kFalse;
        const UIDRef document = OpenDocumentOf(file);
        if (!document.GetDataBase()) return nullptr;
        InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
        // forget() passes the reference to the caller, who has to release it, unlike the borrowed
        // pointers of the book manager.
        return doc.forget();
    }
    ICommand* CreateOpenDocCommand(const IDFile& file) override
    {
        Utils<IDocumentCommands> documents;
        return file.IsEmpty() || !documents ? nullptr : documents->CreateOpenCommand(file);
    }
    ErrorCode OpenBookDoc(IDataBase* bookDB, UID content, UIDRef& document, K2Vector<UIDRef>& opened) override
    {
        // Reset first, so a failure does not leave an earlier document in the caller's variable.
        document = UIDRef();
        InterfacePtr<IBookContent> chapter(bookDB, content, IID_IBOOKCONTENT);
        IDFile file;
        if (!chapter || !chapter->GetContentFile(file)) return kFailure;
        // An open document is used as it stands, before the disk is checked, so it succeeds even
        // if its file is gone. It is not added to `opened`.
        if (const UIDRef open = OpenDocumentOf(file); open.GetDataBase()) {
            document = open;
            return kSuccess;
        }
        std::error_code ignored;
        // A missing file has its own error, distinct from the kFailure of a UID that is no chapter
        // or has no file.
        if (!std::filesystem::exists(file.GetPath(), ignored)) return kBookContentMissingError;
        const ErrorCode result = DocumentManager::Get().OpenDocument(file, &document);
        // `opened` gains just the documents this call opened itself, so a caller can tell them
        // from those that were open before. Earlier entries are kept.
        if (result == kSuccess) opened.push_back(document);
        return result;
    }
    bool16 IsDocumentInBook(IBook* book, const UIDRef& document) override
    {
        IDataBase* bookDB = book ? ::GetDataBase(book) : nullptr;
        IDataBase* db = document.GetDataBase();
        InterfacePtr<IBookContentMgr> contents(book, IID_IBOOKCONTENTMGR);
        // A document that has no file yet cannot match a chapter, since chapters are known by
        // file.
        if (!bookDB || !db || !db->HasFile() || !contents) return kFalse;
        const IDFile documentFile(db->GetFile());
        for (int32 i = 0; i < contents->GetContentCount(); ++i) {
            InterfacePtr<IBookContent> chapter(bookDB, contents->GetNthContent(i), IID_IBOOKCONTENT);
            IDFile file;
            if (chapter && chapter->GetContentFile(file) && file == documentFile) return kTrue;
        }
        return kFalse;
    }

private:
    // The open document that has the file, or a null reference.
    static UIDRef OpenDocumentOf(const IDFile& file)
    {
        DocumentManager& manager = DocumentManager::Get();
        for (int32 i = 0; i < manager.GetDocumentCount(); ++i) {
            const UIDRef document = manager.GetNthDocument(i);
            IDataBase* db = document.GetDataBase();
            // HasFile() is tested first, so documents without a file are passed over.
            if (db->HasFile() && IDFile(db->GetFile()) == file) return document;
        }
        return UIDRef();
    }
};

}  // namespace

REGISTER_HOST_PERSISTENT_IMPLEMENTATION(Book, kBookImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(BookContentMgr, kBookContentMgrImpl)
REGISTER_HOST_PERSISTENT_IMPLEMENTATION(BookContent, kBookContentImpl)
REGISTER_HOST_IMPLEMENTATION(BookManager, kBookManagerImpl)
REGISTER_HOST_IMPLEMENTATION(BookUtils, kBookUtilsImpl)
