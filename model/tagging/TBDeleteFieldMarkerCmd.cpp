#include "TBDeleteFieldMarkerCmd.h"

#include "ITBCommands.h"
#include "TBID.h"
#include "TBTextCommandPostProcessDisabler.h"
#include "TBTextCommandPreProcessDisabler.h"

#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

REGISTER_IMPLEMENTATION(TBDeleteFieldMarkerCmd, kTBDeleteFieldMarkerCmdImpl)

TBDeleteFieldMarkerCmd::TBDeleteFieldMarkerCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

PMString TBDeleteFieldMarkerCmd::CreateName()
{
    return PMString("Delete Field Marker", PMString::kDontTranslateDuringCall);
}

void TBDeleteFieldMarkerCmd::Do()
{
    const UIDList& items = GetItemListReference();
    if (items.Length() != 1 || !items.GetDataBase() || !items.GetDataBase()->IsValidUID(items[0])) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    TBTextCommandPreProcessDisabler preProcessOff;
    TBTextCommandPostProcessDisabler postProcessOff;
    InterfacePtr<ITextModel> story(items.GetRef(0), IID_ITEXTMODEL);
    InterfacePtr<IRangeData> range(this, IID_IRANGEDATA);
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    InterfacePtr<ICommand> deletion(
        commands && range ? commands->DeleteCmd(range->GetRange().Start(), range->GetRange().Length()) : nullptr);
    if (!story || !range || !deletion) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    // The inner delete's failure stays the global code: callers that walk markers take a
    // success for a character gone.
    Utils<ITBCommands>()->ProcessCommand(deletion);
}
