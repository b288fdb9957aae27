#include "TBBookUtils.h"

#include "base/UIFlags.h"
#include "commands/CmdUtils.h"
#include "commands/CommandsIDs.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandList.h"
#include "database/IDataBase.h"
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

    if (schedule) {
        CmdUtils::ScheduleCommand(compound, CmdUtils::kNormalPriority);
        return;
    }
    if (CmdUtils::ProcessCommand(compound) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

REGISTER_IMPLEMENTATION(TBBookUtils, kTBBookUtilsImpl)
