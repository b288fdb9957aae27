/*
 * Loads a named preset into the view while carrying the view's saved state across the load. The
 * state is taken before the preset replaces anything and put back once loading has succeeded. The
 * command then reports the result and redraws in either case.
 */
#include "TBDSVLoadConfigurationCmd.h"

#include "ITBDSVConfigurationViewCache.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "TBDSVCommandUtils.h"
#include "TBID.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBDSVLoadConfigurationCmd, kTBDSVLoadConfigurationCmdImpl)

TBDSVLoadConfigurationCmd::TBDSVLoadConfigurationCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBDSVLoadConfigurationCmd::Do()
{
    const UIDRef view = TBDSVCommandUtils::GetView(this);
    InterfacePtr<IStringData> name(this, IID_ISTRINGDATA);
    InterfacePtr<ITBDSVUtils> utils(TBDSVCommandUtils::QueryViewPart<ITBDSVUtils>(this));
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    InterfacePtr<ITBDSVConfigurationViewCache> states(TBDSVCommandUtils::QueryViewPart<ITBDSVConfigurationViewCache>(this));
    if (!name || !project || !states) return;
    // The user keeps their place: open groups, selection and scroll position come back
    // over the loaded preset's rows.
    ITBDSVSavedState* state = states->SaveState();
    PMString errorText;
    const ErrorCode result = project->LoadViewPreset(name->Get(), view, errorText, kFalse);
    // Only a successful load restores the state; a failed one passes on the project's error code
    // with its text.
    if (result == kSuccess) {
        if (state) states->RestoreState(state);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    } else {
        ErrorUtils::PMSetGlobalErrorCode(result, &errorText);
    }
    // The utils pointer is known to be set, since the project was obtained through it.
    utils->Draw();
}
