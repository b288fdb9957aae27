/*
 * Takes the set-up dialog through opening, checking and OK, with the widget work done by
 * TBUIVersionsDialogSettings. Checking and applying both read the widgets into the scratch
 * versions data on the dialog itself; the custom script and the groups have no place in the
 * Widgets record and are fetched separately. Validation asks the document's versions data for a
 * verdict on the scratch copy, and applying sends the values to the document in four calls within
 * one command sequence.
 */
#include "TBUIVersionsDialogController.h"

#include "ITBUIUtils.h"
#include "ITBVersionData.h"
#include "TBUIID.h"
#include "TBUIVersionsDialogSettings.h"
#include "TBUIVersionsPanelObserver.h"
#include "commands/CmdUtils.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUIVersionsDialogController, kTBUIVersionsDialogControllerImpl)

namespace {
using Settings = TBUIVersionsDialogSettings;
}  // namespace

void TBUIVersionsDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    Settings::Load(this);
}

WidgetID TBUIVersionsDialogController::ValidateDialogFields(IActiveContext*)
{
    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBVersionData> scratch(this, IID_ITBVERSIONDATA);
    // kInvalidWidgetID means no complaint. With one of these interfaces missing there is nothing
    // to check, and ApplyDialogFields stops at the same test.
    if (!versions || !utils || !scratch) return kInvalidWidgetID;
    Settings::WriteScratch(scratch, Settings::ReadWidgets(utils));
    InterfacePtr<IStringData> script(this, IID_ISTRINGDATA);
    if (!script) return kInvalidWidgetID;
    scratch->SetCustomScript(script->Get());
    scratch->SetVersionGroups(Settings::CollectVersionGroups(this));
    PMString message;
    if (versions->ValidatePreferences(scratch, message)) return kInvalidWidgetID;
    CAlert::WarningAlert(message);
    return Settings::kMethodList;
}

void TBUIVersionsDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBVersionData> scratch(this, IID_ITBVERSIONDATA);
    if (!versions || !utils || !scratch) return;
    const Settings::Widgets w = Settings::ReadWidgets(utils);
    // The document's settings go in first and the widgets over them; the other way round the clone
    // would wipe out the user's input.
    scratch->ClonePreferences(versions);
    // The frame-based fields go in their own command below; the copy of the preferences
    // into the document leaves them out.
    Settings::WriteScratch(scratch, w);
    // One undo step: undoing it must not leave the settings half set.
    CmdUtils::SequenceContext sequence;
    versions->Process_SetPreferences(scratch);
    InterfacePtr<IStringData> script(this, IID_ISTRINGDATA);
    // The sequence ends with its scope, on this return as well as at the end.
    if (!script) return;
    versions->Process_SetCustomScript(script->Get());
    versions->ExecuteSetVersionGroupsCmd(Settings::CollectVersionGroups(this));
    versions->ExecuteSetFrameBasedPreferencesCmd(w.fPageField, w.fPositionField, w.fAssetField, w.fAssetPath,
                                                 w.fPaginate, kFalse);
}
