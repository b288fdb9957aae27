/*
 * Takes the first item of its list as the project, has it load itself and hands the result to the
 * global error code.
 */
#include "TBLoadProjectCmd.h"

#include "TBID.h"
#include "TBProject.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBLoadProjectCmd, kTBLoadProjectCmdImpl)

TBLoadProjectCmd::TBLoadProjectCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBLoadProjectCmd::Do()
{
    const UIDList& items = GetItemListReference();
    // An empty list, no database or an invalid UID ends the command without setting an error.
    if (items.IsEmpty() || !items.GetDataBase() || items.At(0) == kInvalidUID) return;
    InterfacePtr<ITBProject> given(items.GetRef(0), IID_ITBPROJECT);
    auto* project = dynamic_cast<TBProject*>(given.get());
    if (!project) return;
    PMString message;
    const ErrorCode result = project->Load(message);
    // The message goes along only with a failure.
    ErrorUtils::PMSetGlobalErrorCode(result, result == kSuccess ? nullptr : &message);
}
