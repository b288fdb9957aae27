#include "TBTemporaryTextModel.h"

#include "ITBCommands.h"
#include "ITBTextCommandHooks.h"
#include "TBError.h"
#include "TBID.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/ITextUtils.h"
#include "text/TextIDs.h"
#include "text/TextScrap.h"

TBTemporaryTextModel::TBTemporaryTextModel(IDataBase* db)
{
    Utils<ITextUtils> utils;
    if (db && utils) fStory = utils->CreateNewStory(db);
    if (!fStory.GetUID().IsValid()) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

TBTemporaryTextModel::~TBTemporaryTextModel()
{
    if (!fStory.GetUID().IsValid()) return;
    // Its fields were never counted as placed (CopyInto): emptying and deleting it lowers
    // no count either.
    const TBTextCommandHooksSuspension hooks(TBTextCommandHooksSuspension::kBoth);
    // A story still anchoring items or tables is not deleted: its text, and they, go first.
    int32 length = 0;
    InterfacePtr<ITextModel> story(QueryTextModelAndLength(&length));
    InterfacePtr<IItemStrand> owned(
        story ? static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)) : nullptr);
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    if (owned && owned->GetOwnedItemCount() > 0 && commands && length > 0) {
        InterfacePtr<ICommand> empty(commands->DeleteCmd(0, length));
        if (!empty || CmdUtils::ProcessCommand(empty) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
    owned.reset();
    commands.reset();
    story.reset();
    InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeleteStoryCmdBoss));
    if (!remove) return;
    remove->SetItemList(UIDList(fStory));
    if (CmdUtils::ProcessCommand(remove) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

ITextModel* TBTemporaryTextModel::QueryTextModelAndLength(int32* length) const
{
    if (!fStory.GetUID().IsValid()) return nullptr;
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    if (story && length) *length = story->GetPrimaryStoryThreadSpan() - 1;
    return story.forget();
}

void TBTemporaryTextModel::CopyInto(ITextModel* source, int32 start, int32 length)
{
    InterfacePtr<ITextModel> scratch(QueryTextModelAndLength(nullptr));
    if (!scratch) throw TBError(__FILE__, __LINE__);
    // The scratch story is no part of the document: the fields copied into it are placed
    // only where they are pasted out again.
    const TBTextCommandHooksSuspension hooks(TBTextCommandHooksSuspension::kPostProcess);
    CopyText(source, start, length, scratch, 0);
}

void TBTemporaryTextModel::CopyOut(ITextModel* destination, int32 position)
{
    int32 length = 0;
    InterfacePtr<ITextModel> scratch(QueryTextModelAndLength(&length));
    if (!scratch) throw TBError(__FILE__, __LINE__);
    // Nothing copied in: nothing to insert (the host refuses an empty copy).
    if (length <= 0) return;
    CopyText(scratch, 0, length, destination, position);
}

void TBTemporaryTextModel::CopyText(ITextModel* source, int32 start, int32 length, ITextModel* destination,
                                    int32 position)
{
    if (!source || !destination) throw TBError(__FILE__, __LINE__);
    boost::shared_ptr<TextScrap> scrap;
    if (const ErrorCode code = source->CopyRange(start, length, scrap); code != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        throw TBError(kTBTextCopyErr, TBErrorNumberParameter(start), TBErrorNumberParameter(length - 1),
                      ErrorUtils::PMGetErrorString(code));
    }
    InterfacePtr<ITextModelCmds> commands(destination, IID_ITEXTMODELCMDS);
    if (!commands) throw TBError(__FILE__, __LINE__);
    InterfacePtr<ICommand> paste(commands->PasteCmd(position, scrap));
    if (!paste) throw TBError(__FILE__, __LINE__);
    Utils<ITBCommands> tbCommands;
    const ErrorCode code = tbCommands ? tbCommands->ProcessCommand(paste) : CmdUtils::ProcessCommand(paste);
    if (code != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        throw TBError(kTBTextPasteErr, TBErrorNumberParameter(position), ErrorUtils::PMGetErrorString(code));
    }
}
