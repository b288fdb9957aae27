#include "TBBookUtils.h"

#include "ITBIdleProcess.h"
#include "TBIdleTaskManager.h"

#include "base/UIFlags.h"
#include "commands/CmdUtils.h"
#include "commands/CommandsIDs.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandList.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/IDocumentCommands.h"
#include "layout/ILayoutWindowCount.h"
#include "layout/LayoutWindows.h"
#include "links/IBook.h"
#include "links/IBookContent.h"
#include "links/IBookUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

#include <string>

namespace {

// A save-as command writing the document over `file`, without user interface.
InterfacePtr<ICommand> SaveAsCommand(const UIDRef& document, const IDFile& file)
{
    Utils<IDocumentCommands> documents;
    InterfacePtr<ICommand> saveAs(documents ? documents->CreateSaveAsCommand() : nullptr);
    InterfacePtr<IFileData> target(saveAs, IID_IFILEDATA);
    InterfacePtr<IIntData> flags(saveAs, IID_IUIFLAGDATA);
    if (!saveAs || !target) return InterfacePtr<ICommand>();
    target->Set(file);
    if (flags) flags->Set(K2::kSuppressUI);
    saveAs->SetItemList(UIDList(document));
    return saveAs;
}

bool16 HasFile(const UIDRef& document)
{
    IDataBase* db = document.GetDataBase();
    return db && db->HasFile() ? kTrue : kFalse;
}

PMString NameOf(const UIDRef& document)
{
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    return doc ? doc->GetName() : PMString();
}

// The chapters that could not be saved, named together once the last check of the saves
// waiting for idle time has run: one alert for a run over a whole book.
struct UnsavedChapters {
    int32 fChecksPending = 0;
    K2Vector<PMString> fNames;
};

UnsavedChapters& Unsaved()
{
    static UnsavedChapters unsaved;
    return unsaved;
}

void ReportUnsavedWhenDone()
{
    UnsavedChapters& unsaved = Unsaved();
    if (unsaved.fChecksPending > 0 || unsaved.fNames.empty()) return;
    std::u16string names;
    for (const PMString& name : unsaved.fNames) {
        if (!names.empty()) names += u", ";
        names += name.Units();
    }
    unsaved.fNames.clear();
    PMString message("0x53500kTBBookChaptersNotSavedKey");
    message.Translate();
    std::u16string units = message.Units();
    if (const size_t at = units.find(u"~1"); at != std::u16string::npos) units.replace(at, 2, names);
    PMString filled{WideString(std::u16string_view(units))};
    filled.SetTranslatable(kFalse);
    CAlert::ErrorAlert(filled);
}

// A chapter whose save failed stays open and is shown, so that its changes are not lost
// and the user can save it elsewhere.
void KeepUnsavedChapter(const UIDRef& document, const PMString& name)
{
    if (LayoutWindows::CountWindows(document) == 0) LayoutWindows::OpenLayoutWindow(document);
    Unsaved().fNames.push_back(name);
}

PMString ChapterName(const IDFile& contentFile, const UIDRef& document)
{
    const std::string file = contentFile.GetFileNameString();
    return file.empty() ? NameOf(document) : PMString(file.c_str(), PMString::kDontTranslateDuringCall);
}

// Looks whether a scheduled save and close did its work. Nobody hears of a scheduled
// command's failure, and a failed save leaves the chapter open without a window.
class TBCheckChapterSaved : public ITBIdleProcess {
public:
    TBCheckChapterSaved(ICommand* saveAndClose, const UIDRef& document, const PMString& name)
        : fCommand(saveAndClose, IID_ICOMMAND), fDocument(document), fDocumentName(NameOf(document)), fName(name)
    {
        ++Unsaved().fChecksPending;
    }
    ~TBCheckChapterSaved() override
    {
        if (!fChecked) --Unsaved().fChecksPending;
    }

    bool16 Process() override
    {
        // A slice runs the idle processes before its scheduled commands: at the first call
        // the save and close has not had its turn yet.
        if (!fWaited) {
            fWaited = kTrue;
            return kFalse;
        }
        fChecked = kTrue;
        --Unsaved().fChecksPending;
        if (fCommand && fCommand->GetCommandState() != ICommand::kDone && StillOpen())
            KeepUnsavedChapter(fDocument, fName);
        ReportUnsavedWhenDone();
        return kTrue;
    }

private:
    // Done means closed: the database pointer of a closed chapter may be a new document's.
    bool StillOpen() const
    {
        return DocumentManager::Get().IsOpen(fDocument.GetDataBase()) && NameOf(fDocument) == fDocumentName;
    }

    InterfacePtr<ICommand> fCommand;
    UIDRef fDocument;
    PMString fDocumentName;
    PMString fName;
    bool fWaited = false;
    bool fChecked = false;
};

}  // namespace

ErrorCode TBBookUtils::OpenAndConvertBookDocument(IBook* book, UID contentUID, UIDRef& document)
{
    Utils<IBookUtils> host;
    IDataBase* bookDB = book ? ::GetDataBase(book) : nullptr;
    if (!host || !bookDB) return kFailure;
    K2Vector<UIDRef> opened;
    if (const ErrorCode error = host->OpenBookDoc(bookDB, contentUID, document, opened); error != kSuccess)
        return error;
    if (HasFile(document) || !book->GetAutoConvert()) return kSuccess;

    InterfacePtr<IBookContent> content(bookDB, contentUID, IID_IBOOKCONTENT);
    IDFile file;
    if (!content || !content->GetContentFile(file)) return kSuccess;
    InterfacePtr<ICommand> saveAs = SaveAsCommand(document, file);
    if (!saveAs) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(saveAs);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

void TBBookUtils::ScheduleSaveAndCloseCmd(const IDFile& contentFile, const UIDRef& document, IBook* book)
{
    ScheduleOrProcessSaveAndCloseCmd(contentFile, document, book, kTrue);
}

void TBBookUtils::ProcessSaveAndCloseCmd(const IDFile& contentFile, const UIDRef& document, IBook* book)
{
    ScheduleOrProcessSaveAndCloseCmd(contentFile, document, book, kFalse);
}

void TBBookUtils::ScheduleOrProcessSaveAndCloseCmd(const IDFile& contentFile, const UIDRef& document, IBook* book,
                                                   bool16 schedule)
{
    const bool16 hasFile = HasFile(document);
    if (!hasFile && !(book && book->GetAutoConvert())) {
        // A converted chapter is the user's to save under a name of their choosing.
        if (LayoutWindows::CountWindows(document) == 0) LayoutWindows::OpenLayoutWindow(document);
        return;
    }
    Utils<IDocumentCommands> documents;
    InterfacePtr<ICommand> compound(CmdUtils::CreateCommand(kCompoundCommandBoss));
    InterfacePtr<ICommandList> list(compound, IID_ICOMMANDLIST);
    if (!documents || !list) return;
    compound->SetCreatorID(-1);

    InterfacePtr<ICommand> save(hasFile ? documents->CreateSaveCommand(document, K2::kSuppressUI)
                                        : SaveAsCommand(document, contentFile).forget());
    InterfacePtr<ICommand> close(documents->CreateCloseCommand(document, K2::kSuppressUI));
    if (!save || !close) return;
    save->SetCreatorID(-1);
    close->SetCreatorID(-1);
    list->AppendCommand(save);
    list->AppendCommand(close);

    const PMString name = ChapterName(contentFile, document);
    if (schedule) {
        CmdUtils::ScheduleCommand(compound, CmdUtils::kNormalPriority);
        auto* check = new TBCheckChapterSaved(compound, document, name);
        if (!TBIdleTaskManager::AddIdler(check)) delete check;
        return;
    }
    if (CmdUtils::ProcessCommand(compound) == kSuccess) return;
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    KeepUnsavedChapter(document, name);
    ReportUnsavedWhenDone();
}

REGISTER_IMPLEMENTATION(TBBookUtils, kTBBookUtilsImpl)
