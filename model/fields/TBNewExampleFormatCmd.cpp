/*
 * Do takes the mask from the command's string data, builds a format in the custom category and
 * appends it to the workspace's list, leaving the outcome in the global error code.
 */
#include "TBNewExampleFormatCmd.h"

#include "ITBFieldFormatList.h"
#include "TBID.h"
#include "TBNumericOptions.h"

#include "commands/ErrorUtils.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

REGISTER_IMPLEMENTATION(TBNewExampleFormatCmd, kTBNewExampleFormatCmdImpl)

TBNewExampleFormatCmd::TBNewExampleFormatCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBNewExampleFormatCmd::Do()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBFieldFormatList> formats(workspace, IID_ITBFIELDFORMATLIST);
    InterfacePtr<IStringData> mask(this, IID_ISTRINGDATA);
    // Nothing was added: the caller must not take the command for done.
    if (!formats || !mask) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    TBNumericOptions format;
    // A default-constructed format carries the whole-number name, which would otherwise stick to
    // this entry.
    format.SetName(PMString());
    format.SetCategory(TBNumericOptions::kFormatCategoryCustom);
    format.SetMask(mask->Get());
    // The list stores a copy, and copying runs SetupInternals, so the parts derived from the mask
    // match it without a call here.
    formats->Append(format, kTrue);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}
