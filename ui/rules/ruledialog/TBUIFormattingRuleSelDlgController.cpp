/*
 * Carries the rule's name and the document's default data source between the dialog's widgets and
 * their stores. Opening the dialog fills the widgets and remembers the name, validation compares
 * the typed name with the remembered one, and applying writes both values back. The rule is an
 * interface on the dialog itself, while the settings belong to the document kept in the dialog's
 * data, so one may be present without the other. The creator and the provider at the end supply
 * the dialog, its panel order and its service ID.
 */
#include "TBUIFormattingRuleSelDlgController.h"

#include "ITBDSVUtils.h"
#include "ITBFormattingRulesDocData.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRuleData.h"
#include "ITBUIFormattingRuleSelDlgData.h"
#include "ITBUIPanelUtilities.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIFormattingRuleSelDlgData.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IDialogMgr.h"
#include "ui/RsrcSpec.h"
#include "ui/UIIDs.h"
#include "user/CAlert.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBUIFormattingRuleSelDlgController, kTBUIFormattingRuleSelDlgControllerImpl)
REGISTER_IMPLEMENTATION(TBUIFormattingRuleSelDlgData, kTBUIFormattingRuleSelDlgDataImpl)
REGISTER_IMPLEMENTATION(TBUIFormattingRuleSelDlgCreator, kTBUIFormattingRuleSelDlgCreatorImpl)
REGISTER_IMPLEMENTATION(TBUIFormattingRulePanelsProvider, kTBUIFormattingRulePanelsProviderImpl)

namespace {

// Serves both as a list entry and as the mark ApplyDialogFields compares with, so the two uses
// must share this one value.
const PMString kRuleDlgNoDataSource("-", PMString::kDontTranslateDuringCall);

// The rules settings of the document the dialog edits a rule of (else of the front
// document), one reference, or nil.
ITBFormattingRulesDocData* RuleDlgQueryDocData(const IPMUnknown* dialog)
{
    InterfacePtr<ITBUIFormattingRuleSelDlgData> data(dialog, IID_ITBUIFORMATTINGRULESELDLGDATA);
    const UIDRef document = data ? data->GetDocument() : UIDRef();
    // Once a document is set, its answer is final: if it has no rules settings the result is nil,
    // and the front document is not tried.
    if (document.GetDataBase()) {
        InterfacePtr<ITBFormattingRulesDocData> settings(document, IID_ITBFORMATTINGRULESDOCDATA);
        // Hands the reference over to the caller, who must take it into an InterfacePtr.
        return settings.forget();
    }
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    InterfacePtr<ITBFormattingRulesDocData> settings(front, IID_ITBFORMATTINGRULESDOCDATA);
    return settings.forget();
}

// Validation and applying both read the name through here, so the name that was checked is the one
// stored. A name of spaces alone is trimmed to empty and refused.
PMString RuleDlgTypedName(ITBUIUtils* utils)
{
    return TBUIUntranslated(
        utils->GetTrimmedText(kTBUIFormattingRuleNameWidgetID, PMString::kLeadingAndTrailingWhiteSpace));
}

bool RuleDlgContains(const K2Vector<PMString>& names, const PMString& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Example without a front panel: A has 2 panels, B none, C 3. The open part is A, C, then B
// follows, and C is proposed.
K2Vector<PMString> TBUIFormattingRuleSelDlgController::BuildDataSourceList(PMString& proposed)
{
    proposed = PMString();
    K2Vector<PMString> open;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return open;
    K2Vector<PMString> all;
    manager->ListAllProjects(all, kTrue, kFalse);

    bool found = false;
    UIDRef front;
    Utils<ITBUIPanelUtilities> panels;
    // The data source of the front panel takes precedence; once it is found, the loop below still
    // collects names but leaves the proposal alone.
    if (panels && panels->GetFrontDSVUIDRef(front) && front.GetDataBase()) {
        InterfacePtr<ITBDSVUtils> view(front, IID_ITBDSVUTILS);
        InterfacePtr<ITBProject> project(view ? view->QueryProject() : nullptr);
        if (project) {
            proposed = TBUIUntranslated(project->GetProjectName());
            found = true;
        }
    }
    int32 best = -1;
    for (int32 i = 0; i < manager->CountProjects(); ++i) {
        const UIDRef ref = manager->GetProjectByIndex(i);
        if (!ref.GetDataBase()) continue;
        InterfacePtr<ITBProject> project(ref, IID_ITBPROJECT);
        InterfacePtr<ITBProjectUtils> utils(ref, IID_ITBPROJECTUTILS);
        if (!project || !utils) continue;
        const int32 views = utils->CountDSVs();
        const PMString name = TBUIUntranslated(project->GetProjectName());
        // Data sources sharing a name give one entry, since the list is chosen from by name.
        if (views > 0 && !RuleDlgContains(open, name)) open.push_back(name);
        // A data source without panels is never proposed over the placeholder.
        if (!found && views > 0 && views > best) {
            // The comparison is strict, so with panel counts 2, 3, 3 the second data source is
            // proposed and the third does not replace it.
            proposed = name;
            best = views;
        }
    }
    std::sort(open.begin(), open.end());
    std::sort(all.begin(), all.end());
    if (open.empty()) open.push_back(kRuleDlgNoDataSource);
    // Fixed before appending, so the search below covers just the open part, or the placeholder.
    // The iterators are taken afresh in each pass because push_back may move the elements.
    const size_t openCount = open.size();
    for (const PMString& name : all)
        if (std::find(open.begin(), open.begin() + static_cast<std::ptrdiff_t>(openCount), name) ==
            open.begin() + static_cast<std::ptrdiff_t>(openCount))
            open.push_back(TBUIUntranslated(name));
    // With no open data source the first entry is the placeholder, which then becomes the
    // proposal.
    if (proposed.IsEmpty() && !open.empty()) proposed = open.front();
    return open;
}

void TBUIFormattingRuleSelDlgController::InitializeDialogFields(IActiveContext* context)
{
    CSelectableDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBRuleData> rule(this, IID_ITBRULEDATA);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!rule || !utils) return;
    // Kept for ValidateDialogFields, which must let the rule keep its own name although the
    // document's rules may already contain it.
    fNameAtOpen = TBUIUntranslated(PMString(rule->GetName()));
    utils->SetUntranslatedText(kTBUIFormattingRuleNameWidgetID, fNameAtOpen, kFalse);

    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return;
    utils->ClearList(kTBUIFormattingRuleDataSourceWidgetID);
    PMString proposed;
    const K2Vector<PMString> names = BuildDataSourceList(proposed);
    utils->AddStrings(kTBUIFormattingRuleDataSourceWidgetID, names, kFalse);

    InterfacePtr<ITBFormattingRulesDocData> settings(RuleDlgQueryDocData(this));
    // Without rules settings the list stays filled but nothing is selected here.
    if (!settings) return;
    PMString chosen = TBUIUntranslated(PMString(settings->GetDefaultDataSource()));
    // A stored default wins over the proposal, even when its data source has no open panel.
    if (chosen.IsEmpty()) chosen = proposed;
    // A stored default that the workspace no longer lists is added to the end, so that it can be
    // selected and is not replaced merely by opening the dialog and confirming.
    if (!RuleDlgContains(names, chosen))
        utils->AddString(kTBUIFormattingRuleDataSourceWidgetID, chosen, kFalse, kFalse);
    utils->SelectString(kTBUIFormattingRuleDataSourceWidgetID, chosen, kFalse, kFalse);
}

WidgetID TBUIFormattingRuleSelDlgController::ValidateDialogFields(IActiveContext* context)
{
    const WidgetID refused = CSelectableDialogController::ValidateDialogFields(context);
    // A field refused by the base class comes first; the name is not looked at until the base has
    // no objection.
    if (refused.IsValid() && refused != WidgetID(0)) return refused;
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return refused;
    const PMString name = RuleDlgTypedName(utils);
    const char* message = nullptr;
    if (name.IsEmpty()) {
        message = "0x53500kTBInvalidRuleNameMsgKey";
    } else {
        InterfacePtr<ITBUIFormattingRuleSelDlgData> data(this, IID_ITBUIFORMATTINGRULESELDLGDATA);
        const UIDRef location = data ? data->GetDocument() : UIDRef();
        // Without a document there are no rules to compare with, and the check is reduced to the
        // name not being empty.
        InterfacePtr<ITBFormattingRulesMgr> rules(
            location.GetDataBase() ? InterfacePtr<ITBFormattingRulesMgr>(location, IID_ITBFORMATTINGRULESMGR)
                                   : InterfacePtr<ITBFormattingRulesMgr>());
        // Keeping the name the dialog opened with is always allowed.
        if (rules && !name.IsEqual(fNameAtOpen, false)) {
            InterfacePtr<ITBRuleData> other(rules->QueryRuleByName(name, nullptr, nullptr));
            if (other) message = "0x53500kTBRuleNameExistMsgKey";
        }
    }
    if (!message) return refused;
    PMString text(message);
    text.Translate();
    CAlert::ModalAlert(text, PMString("OK"), PMString(), PMString(), 1, 4);
    // Returning the name widget is what refuses the dialog; the alert alone would not.
    return kTBUIFormattingRuleNameWidgetID;
}

void TBUIFormattingRuleSelDlgController::ApplyDialogFields(IActiveContext* context, const WidgetID& button)
{
    CSelectableDialogController::ApplyDialogFields(context, button);
    InterfacePtr<ITBRuleData> rule(this, IID_ITBRULEDATA);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!rule || !utils) return;
    // The name is written before the document settings are looked up, so it is stored even when
    // there are none.
    rule->SetName(WideString(RuleDlgTypedName(utils)));

    InterfacePtr<ITBFormattingRulesDocData> settings(RuleDlgQueryDocData(this));
    // A negative index means that no data source is selected, and the stored default stays.
    if (!settings || utils->GetSelectedIndex(kTBUIFormattingRuleDataSourceWidgetID) < 0) return;
    const PMString chosen = utils->GetSelectedString(kTBUIFormattingRuleDataSourceWidgetID);
    // The placeholder of no open data source names none: it is never stored as the default.
    if (chosen == kRuleDlgNoDataSource) return;
    // An unchanged choice issues no command, so confirming the dialog leaves the document's
    // settings untouched.
    if (WideString(chosen) == settings->GetDefaultDataSource()) return;
    settings->ProcessSetDefaultDataSourceCmd(WideString(chosen));
}

void TBUIFormattingRuleSelDlgController::UserCancelled()
{
    CSelectableDialogController::UserCancelled();
    InterfacePtr<ITBUIFormattingRuleSelDlgData> data(this, IID_ITBUIFORMATTINGRULESELDLGDATA);
    // The data outlives this call on the dialog's boss, where the flag can be read after the
    // cancel.
    if (data) data->SetCancelled(kTrue);
}

IDialog* TBUIFormattingRuleSelDlgCreator::CreateDialog()
{
    // The session, the application and the dialog manager are each needed for the next; if one is
    // missing the result is nil instead of a dialog.
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    return dialogs
               ? dialogs->CreateNewDialog(RsrcSpec("", kTBUIPluginID, kViewRsrcType, kTBUIFormattingRuleSelDlgRsrcID),
                                          IDialog::kMovableModal)
               : nullptr;
}

RsrcID TBUIFormattingRuleSelDlgCreator::GetOrderedPanelsRsrcID() const
{
    return kTBUIFormattingRuleSelDlgPanelsRsrcID;
}

void TBUIFormattingRuleSelDlgCreator::GetOrderedPanelIDs(K2Vector<ClassID>& classes) const
{
    // The caller's list is emptied first, so the result is these two creators, the rule panel
    // ahead of the record panel.
    classes.clear();
    classes.push_back(kTBUIFormattingRulePanelCreatorBoss);
    classes.push_back(kTBUIFormattingRuleRecordPanelCreatorBoss);
}

ServiceID TBUIFormattingRulePanelsProvider::GetServiceID() const
{
    // The same implementation answers for the dialog's boss and for other bosses, so the class of
    // the boss decides: the dialog gets the selectable dialog service, the rest the panel service.
    return ::GetClass(this) == kTBUIFormattingRuleSelDlgBoss ? kSelectableDialogService
                                                             : kTBUIFormattingRulePanelsServiceID;
}
