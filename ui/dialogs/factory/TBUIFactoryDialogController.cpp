#include "TBUIFactoryDialogController.h"

#include "ITBProject.h"
#include "ITBTagUtils.h"
#include "ITBUIUtils.h"
#include "TBUIFactoryDialogObserver.h"
#include "TBUIFactoryDialogState.h"
#include "TBUIID.h"
#include "commands/CmdUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"

REGISTER_IMPLEMENTATION(TBUIFactoryDialogController, kTBUIFactoryDialogControllerImpl)

void TBUIFactoryDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    IControlView* bar = panel ? panel->FindWidget(WidgetID(0x8cc04)) : nullptr;
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!bar || !utils) return;
    utils->SetValue(WidgetID(0x8cc04), 0, kTrue);
}

void TBUIFactoryDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    UIDRef document;
    if (!TBUIFactoryDialogObserver::GetFrontDocument(document)) return;
    InterfacePtr<ITBProject> project(TBUIFactoryDialogObserver::QueryDialogProject(this));
    Utils<ITBTagUtils> tags;
    if (!project || !tags) return;
    TBUIFactoryDialogState& state = TBUIFactoryDialogState::Get();
    // OK applies what the script in the box gives: a script edited since the last preview
    // (or never previewed) is previewed now, so that an older preview is never applied.
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    const PMString script = utils ? utils->GetTextWithStraightQuotes(TBUIFactoryDialogObserver::kScriptWidgetID) : PMString();
    if (script != state.GetPreviewedScript()) {
        state.GetLinks().EmptyList();
        tags->DoCustomRelink(project, document, state.GetLinks(), kTrue, script, state.GetCollectedCount());
        state.SetPreviewedScript(script);
    }
    // Every re-pointed link in one step, so that one undo takes the whole relink back.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    tags->DoCustomRelink(project, document, state.GetLinks(), kFalse, PMString(), state.GetCollectedCount());
    CmdUtils::EndCommandSequence(sequence);
}
