/*
 * Builds a book from saved documents and prints a book's state as text for comparison. Chapter
 * saves, and if asked closes, one document at a time and remembers its path; Build then appends
 * those paths in order to a new book and saves it. A failure in any Chapter call is remembered and
 * makes Build return null, so calls can be chained without checks. DumpBook works on any book,
 * whether or not it was built here.
 */
#include "testing/BookBuilder.h"

#include "base/IDFile.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/IPageList.h"
#include "layout/LayoutWindows.h"
#include "links/IBook.h"
#include "links/IBookContent.h"
#include "links/IBookContentMgr.h"
#include "links/IBookManager.h"
#include "links/IBookUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "text/IStyleGroupManager.h"
#include "text/TextIDs.h"

#include <sstream>

namespace {

InterfacePtr<IBookManager> QueryBookManager()
{
    ISession* session = GetExecutionContextSession();
    // A missing session passes null along, and the result is then a null manager instead of a
    // crash.
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    return InterfacePtr<IBookManager>(application, IID_IBOOKMANAGER);
}

}  // namespace

BookBuilder::BookBuilder(std::filesystem::path folder) : fFolder(std::move(folder)) {}

BookBuilder& BookBuilder::Chapter(const std::string& fileName, const UIDRef& document, Open open)
{
    const std::filesystem::path file = fFolder / fileName;
    // The style managers make their roots when first asked; asked first in a later run, they
    // would leave an unchanged chapter modified. A chapter as the user saves it has them.
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    if (doc) {
        const UIDRef workspace = doc->GetDocWorkSpace();
        // Asking for the root style is done for its side effect; the returned UID is not needed.
        for (PMIID iid : {IID_IPARASTYLEGROUPMANAGER, IID_ICHARSTYLEGROUPMANAGER, IID_ITABLESTYLEGROUPMANAGER,
                          IID_ICELLSTYLEGROUPMANAGER})
            if (InterfacePtr<IStyleGroupManager> styles(workspace, iid); styles) styles->GetRootStyleUID();
    }
    DocumentManager& documents = DocumentManager::Get();
    // The tests run left to right: a document is closed only after its save succeeded, so a failed
    // save leaves it open.
    if (!document.GetDataBase() || documents.SaveDocumentAs(document, IDFile(file)) != kSuccess ||
        (open == kClose && documents.CloseDocument(document) != kSuccess))
        fFailed = true;
    // The order of these paths becomes the chapter order. A path whose save failed is recorded
    // too, but Build stops before using the list.
    fChapters.push_back(file);
    return *this;
}

IBook* BookBuilder::Build(const std::string& bookFileName)
{
    InterfacePtr<IBookManager> manager(QueryBookManager());
    if (fFailed || !manager) return nullptr;
    IBook* book = manager->NewBook(IDFile(fFolder / bookFileName));
    InterfacePtr<IBookContentMgr> contents(book, IID_IBOOKCONTENTMGR);
    // A null book gives no content manager either, so this one test covers both before the book's
    // database is used.
    if (!contents) return nullptr;
    IDataBase* db = ::GetDataBase(book);
    // Made as a new book is: nothing for the user to undo.
    const bool undo = db->SetUndoSupport(false);
    for (const auto& chapter : fChapters)
        if (!contents->AppendContent(IDFile(chapter)).IsValid()) return nullptr;
    // Puts back the setting found earlier, before the book is saved.
    db->SetUndoSupport(undo);
    return manager->SaveBook(book) == kSuccess ? book : nullptr;
}

std::string DumpBook(IBook* book)
{
    std::ostringstream out;
    InterfacePtr<IBookContentMgr> contents(book, IID_IBOOKCONTENTMGR);
    Utils<IBookUtils> utils;
    // The fixed text lets a comparison show a missing book instead of failing on it.
    if (!contents || !utils) return "no book\n";
    IDataBase* db = ::GetDataBase(book);
    out << "book " << book->GetBookTitleName().GetUTF8String() << " convert=" << (book->GetAutoConvert() ? 1 : 0)
        << " master=" << contents->GetContentIndex(book->GetMasterDocument()) << "\n";
    for (int32 i = 0; i < contents->GetContentCount(); ++i) {
        const UID content = contents->GetNthContent(i);
        InterfacePtr<IBookContent> chapter(db, content, IID_IBOOKCONTENT);
        IDFile file;
        bool16 exists = kFalse;
        // Finds the chapter's document if it is open and reports through exists whether the file
        // is there; the two together tell open, closed and missing apart.
        InterfacePtr<IDocument> doc(utils->FindDocFromContentUID(db, content, file, exists, 1));
        out << "  " << i << " " << (chapter ? chapter->GetShortName().GetUTF8String() : "?");
        if (!doc) {
            out << (exists ? " closed" : " missing") << "\n";
            continue;
        }
        // The root UID of a document's database stands for the document itself.
        const UIDRef document(::GetDataBase(doc), ::GetDataBase(doc)->GetRootUID());
        out << " open windows=" << LayoutWindows::CountWindows(document)
            << (document.GetDataBase()->IsModified() ? " modified" : "") << " pages=";
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        for (int32 p = 0; pages && p < pages->GetPageCount(); ++p) {
            PMString text;
            pages->GetPageString(pages->GetNthPageUID(p), &text);
            // The comma goes before each page but the first, giving for example "1,2,3".
            out << (p ? "," : "") << text.GetUTF8String();
        }
        out << "\n";
    }
    return out.str();
}
