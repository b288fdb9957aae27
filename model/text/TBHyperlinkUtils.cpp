/*
 * Turns the URL text of a link into a hyperlink destination: a page of the current document, a
 * page of another chapter of its book, or a plain URL. CreateHyperlinkDestination first looks for
 * a destination already named with the text, then splits page texts and searches the document or
 * its book. Chapters opened on the way are added to the caller's list, which carries them from
 * call to call. For a result in another chapter, DestinationInDocument gives the destination to
 * use in the linking document. ScheduleSaveAndCloseDocumentsInBook comes last, because that work
 * needs the chapters open.
 */
#include "TBHyperlinkUtils.h"

#include "ITBBookUtils.h"
#include "ITBCommands.h"
#include "TBStringUtils.h"

#include "base/UIFlags.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IDocumentCommands.h"
#include "layout/IPageList.h"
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
#include "text/IHyperlinkUtils.h"

#include <unicode/uchar.h>

namespace {

// Both recognises page texts and starts the names given to destinations in chapters, so a changed
// prefix would no longer match destinations already stored under it.
const char16_t kPagePrefix[] = u"TBPAGE://";

// A document is referred to by its database and root UID; CreateHyperlinkDestinationForPage
// compares such a reference with the listed chapters.
UIDRef RootOf(IDataBase* db)
{
    return UIDRef(db, db->GetRootUID());
}

// The page whose page string is `text`. A page is never taken by its position: with sections
// the third page may be "7" while "3" is a page of another chapter, or of none.
UID FindPage(IDataBase* db, const PMString& text)
{
    InterfacePtr<IPageList> pages(db, db->GetRootUID(), IID_IPAGELIST);
    if (!pages) return kInvalidUID;
    for (int32 i = 0; i < pages->GetPageCount(); ++i) {
        PMString name;
        pages->GetPageString(pages->GetNthPageUID(i), &name);
        // Pages are tried in document order, so when sections repeat a page string the first such
        // page wins.
        if (name == text) return pages->GetNthPageUID(i);
    }
    return kInvalidUID;
}

// The destination of that name in the document, made when there is none.
UIDRef PageDestination(IDataBase* db, const PMString& name, UID page)
{
    Utils<IHyperlinkUtils> hyperlinks;
    Utils<ITBCommands> commands;
    if (!hyperlinks || !commands || !page.IsValid()) return UIDRef::gNull;
    // Links with the same text share one destination instead of adding a second of that name.
    if (const UID found = hyperlinks->FindByName(db, kHyperlinkDestinationBoss, name); found.IsValid())
        return UIDRef(db, found);
    InterfacePtr<ICommand> make(hyperlinks->CreatePageDestinationCmd(db, name, page));
    if (!make || commands->ProcessCommand(make) != kSuccess) {
        // The null reference alone reports the failure; the global error code is reset so that it
        // does not carry over into the caller's next commands.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return UIDRef::gNull;
    }
    return make->GetItemListReference().GetRef(0);
}

// Takes the first book in the manager's list that holds the document, so a document in two listed
// books is resolved through the earlier one. No reference is added here to the returned pointer.
IBook* FindBookContainingDocument(IDocument* document)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IBookManager> books(application, IID_IBOOKMANAGER);
    Utils<IBookUtils> utils;
    if (!books || !utils) return nullptr;
    const UIDRef ref = RootOf(::GetDataBase(document));
    for (int32 i = 0; i < books->GetBookCount(); ++i)
        if (utils->IsDocumentInBook(books->GetNthBook(i), ref)) return books->GetNthBook(i);
    return nullptr;
}

// The chapter's document when it is open, else null.
UIDRef OpenChapter(IBook* book, UID content, IDFile& file)
{
    Utils<IBookUtils> utils;
    bool16 exists = kFalse;
    InterfacePtr<IDocument> open(utils ? utils->FindDocFromContentUID(::GetDataBase(book), content, file, exists, 1)
                                       : nullptr);
    // Callers recognise a closed chapter by the missing database of the reference.
    return open ? RootOf(::GetDataBase(open)) : UIDRef();
}

// Opens a closed chapter and lists it; a null reference when it cannot be opened or the
// host converted it into a document without a file.
UIDRef OpenAndList(IBook* book, UID content, K2Vector<IDFileUIDRefPair>& opened)
{
    UIDRef document;
    Utils<ITBBookUtils> bookUtils;
    if (!bookUtils || bookUtils->OpenAndConvertBookDocument(book, content, document) != kSuccess ||
        !document.GetDataBase())
        return UIDRef();
    InterfacePtr<IBookContent> chapter(::GetDataBase(book), content, IID_IBOOKCONTENT);
    IDFile file;
    if (chapter) chapter->GetContentFile(file);
    if (!document.GetDataBase()->HasFile()) return UIDRef();
    // File, document and book are kept together because the later save and close needs all three.
    opened.push_back(IDFileUIDRefPair(file, document, book));
    return document;
}

// Returns the chapter's index in the book's content list, or -1. Open chapters are searched first,
// so that no file is opened needlessly: if chapter 0 is closed and chapter 1 is open with page
// "5", the answer is 1, even if chapter 0 has a "5" too.
int32 FindChapterInBookByPage(IBook* book, const PMString& page, K2Vector<IDFileUIDRefPair>& opened)
{
    InterfacePtr<IBookContentMgr> contents(book, IID_IBOOKCONTENTMGR);
    if (!contents) return -1;
    for (int32 i = 0; i < contents->GetContentCount(); ++i) {
        IDFile file;
        const UIDRef document = OpenChapter(book, contents->GetNthContent(i), file);
        if (document.GetDataBase() && FindPage(document.GetDataBase(), page).IsValid()) return i;
    }
    for (int32 i = 0; i < contents->GetContentCount(); ++i) {
        IDFile file;
        UIDRef document = OpenChapter(book, contents->GetNthContent(i), file);
        // Open chapters were already searched in the first pass.
        if (document.GetDataBase()) continue;
        document = OpenAndList(book, contents->GetNthContent(i), opened);
        // The search stops at the first hit; chapters opened before it without the page stay in
        // the list for the caller to close.
        if (document.GetDataBase() && FindPage(document.GetDataBase(), page).IsValid()) return i;
    }
    return -1;
}

int32 FindChapterInBookByDocumentName(IBook* book, const PMString& name)
{
    InterfacePtr<IBookContentMgr> contents(book, IID_IBOOKCONTENTMGR);
    if (!contents) return -1;
    const auto find = [&](const PMString& wanted) {
        for (int32 i = 0; i < contents->GetContentCount(); ++i) {
            InterfacePtr<IBookContent> chapter(::GetDataBase(book), contents->GetNthContent(i), IID_IBOOKCONTENT);
            if (chapter && chapter->GetShortName() == wanted) return i;
        }
        return -1;
    };
    // The exact name goes first: "Intro" is looked for as it stands and only then as "Intro.indd".
    // A name that already contains the extension gets no second try.
    if (const int32 found = find(name); found >= 0) return found;
    if (name.Units().find(u".indd") != std::u16string::npos) return -1;
    PMString withExtension(name);
    withExtension.Append(".indd");
    return find(withExtension);
}

UIDRef CreateHyperlinkDestinationForPage(IDocument* document, const PMString& url, const PMString& name,
                                         const PMString& page, K2Vector<IDFileUIDRefPair>& opened)
{
    IDataBase* db = ::GetDataBase(document);
    // Without a document name, or with this document's own, the page is looked for here first,
    // which avoids the book altogether. The name of another chapter goes straight to the book.
    if (name.empty() || name == document->GetName()) {
        UID found = FindPage(db, page);
        if (!found.IsValid()) {
            PMString stripped(page);
            TBStringUtils::StripWhiteSpace(stripped);
            found = FindPage(db, stripped);
        }
        if (found.IsValid()) return PageDestination(db, url, found);
    }

    IBook* book = FindBookContainingDocument(document);
    InterfacePtr<IBookContentMgr> contents(book, IID_IBOOKCONTENTMGR);
    if (!contents) return UIDRef::gNull;
    // A page alone may lie in whichever chapter has it, so the chapters are searched; a name fixes
    // the chapter, and whether it has the page is checked below.
    const int32 index = name.empty() ? FindChapterInBookByPage(book, page, opened)
                                     : FindChapterInBookByDocumentName(book, name);
    if (index < 0) return UIDRef::gNull;
    const UID content = contents->GetNthContent(index);
    IDFile file;
    UIDRef chapter = OpenChapter(book, content, file);
    // A search by page leaves the chapter it found open, but one found by name may still be
    // closed.
    if (!chapter.GetDataBase()) chapter = OpenAndList(book, content, opened);
    const UID target = chapter.GetDataBase() ? FindPage(chapter.GetDataBase(), page) : kInvalidUID;
    if (!target.IsValid()) {
        TBHyperlinkUtils::ScheduleSaveAndCloseDocumentsInBook(opened);
        return UIDRef::gNull;
    }
    // The chapter can be this very document, for instance when "Intro" matched its short name
    // "Intro.indd" through the added extension. The destination then keeps the full URL text as
    // its name.
    if (chapter.GetDataBase() == db) return PageDestination(db, url, target);

    // In the chapter the destination is named for its page: links of other documents find
    // it again whatever document part they were written with.
    PMString own(kPagePrefix);
    own.Append(page);
    const UIDRef made = PageDestination(chapter.GetDataBase(), own, target);
    // The mark makes the later close save the chapter, also when the destination was already
    // there. The list may hold chapters from earlier calls, so each entry is compared; a chapter
    // that was open beforehand has no entry and is left open.
    for (IDFileUIDRefPair& entry : opened)
        if (entry.fDocument == chapter && made.GetDataBase()) entry.fGivenDestination = kTrue;
    return made;
}

UIDRef CreateHyperlinkDestinationForURL(IDataBase* db, const PMString& url)
{
    Utils<IHyperlinkUtils> hyperlinks;
    Utils<ITBCommands> commands;
    if (!hyperlinks || !commands) return UIDRef::gNull;
    // The text serves as both name and URL. The caller has already looked for a destination of
    // that name, so none is looked for here.
    InterfacePtr<ICommand> make(hyperlinks->CreateURLDestinationCmd(db, url, url));
    if (!make || commands->ProcessCommand(make) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return UIDRef::gNull;
    }
    return make->GetItemListReference().GetRef(0);
}

}  // namespace

UIDRef TBHyperlinkUtils::CreateHyperlinkDestination(IDocument* document, const PMString& url,
                                                    K2Vector<IDFileUIDRefPair>& documents, PMString*)
{
    IDataBase* db = document ? ::GetDataBase(document) : nullptr;
    Utils<IHyperlinkUtils> hyperlinks;
    if (!db || !hyperlinks || url.IsEmpty()) return UIDRef::gNull;
    // Looking up the whole text before splitting it lets a repeated link resolve without opening
    // chapters.
    if (const UID found = hyperlinks->FindByName(db, kHyperlinkDestinationBoss, url); found.IsValid())
        return UIDRef(db, found);

    const std::u16string_view prefix(kPagePrefix);
    if (url.Units().compare(0, prefix.size(), prefix) != 0) return CreateHyperlinkDestinationForURL(db, url);
    const std::u16string rest = url.Units().substr(prefix.size());
    // The first "@" ends the page, so "3@a@b" means page "3" of document "a@b". Without one, the
    // whole rest is the page and the name stays empty.
    const size_t at = rest.find(u'@');
    PMString page(std::u16string_view(rest).substr(0, at));
    const PMString name(at == std::u16string::npos ? std::u16string_view() : std::u16string_view(rest).substr(at + 1));
    // A page list names its first page; a page string with letters (a section's or a roman
    // one) stays whole.
    const std::u16string& units = page.Units();
    // "12-14" and "12,15" both become "12", while "A-3" is kept, since its hyphen may belong to
    // the page string.
    if (std::none_of(units.begin(), units.end(), [](char16_t c) { return u_isalpha(c); })) {
        const size_t cut = units.find_first_of(u",-");
        // The shortened string is complete before the assignment replaces the text that `units`
        // refers to.
        if (cut != std::u16string::npos) page = PMString(std::u16string_view(units).substr(0, cut));
    }
    return CreateHyperlinkDestinationForPage(document, url, name, page, documents);
}

UIDRef TBHyperlinkUtils::DestinationInDocument(IDataBase* db, const UIDRef& destination, const PMString& name)
{
    // Nothing needs making for a null reference or a destination already in `db`; a null `db` also
    // gives the destination back unchanged.
    if (!db || destination == UIDRef::gNull || destination.GetDataBase() == db) return destination;
    Utils<IHyperlinkUtils> hyperlinks;
    Utils<ITBCommands> commands;
    if (!hyperlinks || !commands) return UIDRef::gNull;
    // `name` should be the link's URL text, so that the first lookup in CreateHyperlinkDestination
    // finds this destination for the next link with that text.
    if (const UID found = hyperlinks->FindByName(db, kHyperlinkDestinationBoss, name); found.IsValid())
        return UIDRef(db, found);
    InterfacePtr<ICommand> make(hyperlinks->CreateExternalDestinationCmd(db, name, destination));
    if (!make || commands->ProcessCommand(make) != kSuccess || make->GetItemListReference().IsEmpty()) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return UIDRef::gNull;
    }
    return make->GetItemListReference().GetRef(0);
}

// The commands are scheduled, not processed here, so the chapters are still open when this
// returns.
void TBHyperlinkUtils::ScheduleSaveAndCloseDocumentsInBook(const K2Vector<IDFileUIDRefPair>& documents)
{
    Utils<ITBBookUtils> bookUtils;
    Utils<IDocumentCommands> commands;
    for (const IDFileUIDRefPair& entry : documents) {
        // Opened only to look for a page: nothing of it changed, nothing is saved.
        if (!entry.fGivenDestination) {
            InterfacePtr<ICommand> close(commands ? commands->CreateCloseCommand(entry.fDocument, K2::kSuppressUI)
                                                  : nullptr);
            if (close) CmdUtils::ScheduleCommand(close, CmdUtils::kNormalPriority);
            continue;
        }
        // The destination added to the chapter would be lost if it were closed without saving.
        if (bookUtils) bookUtils->ScheduleSaveAndCloseCmd(entry.fFile, entry.fDocument, entry.fBook);
    }
}
