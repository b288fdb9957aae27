/*
 * Runs ProcessDocument over the chapters of a book, either all of them or those at the given
 * indices. A chapter already open is worked on in place and stays open. Any other is opened first,
 * then saved and closed if ProcessDocument answered kTrue, or closed unsaved if not. Chapters that
 * cannot be opened are gathered and reported together after the loop.
 */
#include "TBIterateBookContent.h"

#include "ITBBookUtils.h"
#include "ITBCommands.h"

#include "base/UIFlags.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IDocumentCommands.h"
#include "links/IBook.h"
#include "links/IBookContent.h"
#include "links/IBookContentMgr.h"
#include "links/IBookUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"
#include "user/RangeProgressBar.h"

#include <string>

namespace {

UIDRef RootOf(IDocument* document)
{
    IDataBase* db = ::GetDataBase(document);
    return UIDRef(db, db->GetRootUID());
}

// Closes without saving, at once or at the next idle slice.
void CloseUnsaved(const UIDRef& document, bool16 immediately)
{
    Utils<IDocumentCommands> documents;
    InterfacePtr<ICommand> close(documents ? documents->CreateCloseCommand(document, K2::kSuppressUI) : nullptr);
    if (!close) return;
    if (!immediately) {
        CmdUtils::ScheduleCommand(close, CmdUtils::kNormalPriority);
        return;
    }
    // A failed close is not to count against the chapters that follow, so the global error code is
    // cleared.
    if (CmdUtils::ProcessCommand(close) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

}  // namespace

TBIterateBookContent::TBIterateBookContent(IBook* book) : fBook(book)
{
    // The book is held by a reference of its own, which the destructor gives back.
    if (fBook) fBook->AddRef();
}

TBIterateBookContent::TBIterateBookContent(IBook* book, const K2Vector<int32>& documentIndices)
    : fBook(book), fDocumentIndices(documentIndices)
{
    if (fBook) fBook->AddRef();
}

TBIterateBookContent::~TBIterateBookContent()
{
    if (fBook) fBook->Release();
}

bool16 TBIterateBookContent::Process()
{
    InterfacePtr<IBookContentMgr> contents(fBook, IID_IBOOKCONTENTMGR);
    if (!contents) return kFalse;
    IDataBase* bookDB = ::GetDataBase(fBook);
    Utils<IBookUtils> host;
    Utils<ITBBookUtils> bookUtils;
    Utils<ITBCommands> commands;
    if (!host || !bookUtils || !commands) return kFalse;

    const bool16 all = fDocumentIndices.empty();
    // An empty index list means the whole book. With indices 4 and 2 the count is 2, and the loop
    // takes content 4, then content 2.
    const int32 count = all ? contents->GetContentCount() : static_cast<int32>(fDocumentIndices.size());
    RangeProgressBar progress(PMString("0x53500kTBUpdatingBookKey"), 0, count, kFalse, kTrue);
    fCancelled = kFalse;
    fUnopened.clear();
    for (int32 i = 0; i < count; ++i) {
        // Cancelling is noticed between chapters only: the one in hand is finished, and chapters
        // that failed to open so far are still reported.
        if (progress.WasCancelled()) {
            fCancelled = kTrue;
            break;
        }
        progress.SetPosition(i);
        const UID content = contents->GetNthContent(all ? i : fDocumentIndices[i]);
        IDFile file;
        bool16 exists = kFalse;
        if (InterfacePtr<IDocument> open(host->FindDocFromContentUID(bookDB, content, file, exists, 1)); open) {
            const UIDRef document = RootOf(open);
            // The answer is not used here: saving a document that was already open is left to
            // others.
            if (!IgnoreDocument(document)) ProcessDocument(document);
            continue;
        }

        InterfacePtr<IBookContent> chapter(bookDB, content, IID_IBOOKCONTENT);
        if (!chapter) continue;
        chapter->GetContentFile(file);
        InterfacePtr<ICommand> openCommand(host->CreateOpenDocCommand(file));
        if (!openCommand || commands->ProcessCommand(openCommand) != kSuccess) {
            // Without this reset the failed open would leave its error standing for the next
            // chapter's commands.
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            fUnopened.push_back(chapter->GetShortName());
            continue;
        }

        const UIDRef document = openCommand->GetItemListReference().GetRef(0);
        bool16 changed = kFalse;
        try {
            // An ignored document is never processed and counts as unchanged, so it is closed
            // unsaved below.
            changed = !IgnoreDocument(document) && ProcessDocument(document) == kTrue ? kTrue : kFalse;
        } catch (...) {
            // A chapter that failed half way is not left open, nor saved half done.
            CloseUnsaved(document, kTrue);
            // The exception ends the whole run: later chapters are not visited and the unopened
            // ones are not reported.
            throw;
        }
        if (changed) {
            if (fProcessImmediately)
                bookUtils->ProcessSaveAndCloseCmd(file, document, fBook);
            else
                bookUtils->ScheduleSaveAndCloseCmd(file, document, fBook);
            continue;
        }
        CloseUnsaved(document, fProcessImmediately);
    }
    ReportUnopenedChapters();
    return kFalse;
}

const char* TBIterateBookContent::GetUnopenedChaptersMessageKey() const
{
    return "0x53500kTBBookChaptersNotOpenedKey";
}

void TBIterateBookContent::ReportUnopenedChapters() const
{
    if (fUnopened.empty()) return;
    std::u16string names;
    for (const PMString& name : fUnopened) {
        if (!names.empty()) names += u", ";
        names += name.Units();
    }
    PMString message(GetUnopenedChaptersMessageKey());
    message.Translate();
    std::u16string units = message.Units();
    // The placeholder is looked for after translation, since it stands in the translated text.
    // Only the first "~1" is replaced, so one inside a chapter name stays as it is.
    if (const size_t at = units.find(u"~1"); at != std::u16string::npos) units.replace(at, 2, names);
    PMString filled{WideString(std::u16string_view(units))};
    // The text is already translated and filled in, so it must not be taken for a key again.
    filled.SetTranslatable(kFalse);
    CAlert::WarningAlert(filled);
}

bool16 TBIterateBookContent::ProcessDocument(const UIDRef&)
{
    return kFalse;
}

bool16 TBIterateBookContent::IgnoreDocument(const UIDRef&)
{
    return kFalse;
}
