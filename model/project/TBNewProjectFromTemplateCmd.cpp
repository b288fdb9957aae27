/*
 * Collects four inputs from the command's own boss, has the project manager build the project and
 * puts the result in the item list. A missing input and a failure code take the same path, through
 * TBError to the report at the end of Do.
 */
#include "TBNewProjectFromTemplateCmd.h"

#include "TBID.h"
#include "TBProjectCmdUtils.h"
#include "base/PMString.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

REGISTER_IMPLEMENTATION(TBNewProjectFromTemplateCmd, kTBNewProjectFromTemplateCmdImpl)

TBNewProjectFromTemplateCmd::TBNewProjectFromTemplateCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
    SetTarget(kSessionWorkspaceTarget);
}

void TBNewProjectFromTemplateCmd::Do()
{
    try {
        InterfacePtr<IStringData> templateName(this, IID_ISTRINGDATA);
        InterfacePtr<IBoolData> useGivenValues(this, IID_IBOOLDATA);
        // The boss carries three string data, so the second and third have interface IDs of their
        // own; IID_ISTRINGDATA is taken by the template name.
        InterfacePtr<IStringData> specifier(this, IID_ITBTEMPLATESECONDSTRINGDATA);
        InterfacePtr<IStringData> projectName(this, IID_ITBTEMPLATETHIRDSTRINGDATA);
        if (!templateName || !useGivenValues || !specifier || !projectName) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITBProjectManager> manager = TBProjectCmdUtils::QueryManager();
        // Held in locals because the manager is given their addresses, which must stay valid
        // through the call.
        const PMString givenSpecifier = specifier->Get();
        const PMString givenName = projectName->Get();
        UIDRef project;
        PMString message;
        TBProjectCmdUtils::ThrowIfFailed(
            manager->DoCommandNewProjectFromTemplate(templateName->Get(), project, message, useGivenValues->Get(),
                                                     &givenSpecifier, &givenName),
            message);
        SetItemList(UIDList(project));
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    } catch (const TBError& failure) {
        TBProjectCmdUtils::Report(failure);
    }
}
