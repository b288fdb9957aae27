/*
 * Fills the tabular data dialog's three drop-downs when it opens and writes the selections and the
 * chosen fields back into the field definition on OK. The definition is reached through the
 * observer on the same boss, so without that observer nothing is restored or stored. The chosen
 * fields pass through the boss's string list, which the observer reads too. Opening depends on its
 * order: the lists are filled, the stored names are selected, the chosen fields are set, and only
 * then does the observer load the data source.
 */
#include "TBUITabularDataDialogController.h"

#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectManager.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUITablularDataDialogObserver.h"
#include "TBUIUntranslated.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUITabularDataDialogController, kTBUITabularDataDialogControllerImpl)

using TabularDialog = TBUITablularDataDialogObserver;

namespace {

// A data source of the workspace is offered when it can be read, is no template and is not
// relational (whose records cannot be matched field by field).
void TabularListDataSources(ITBUIUtils* utils)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
    if (!projects) return;
    K2Vector<PMString> names;
    projects->ListAllProjects(names, kTrue, kTrue);
    // A source that cannot be read is skipped on its own and the rest are still offered. The
    // result is tested before provider and isTemplate because both are filled by that call.
    for (const PMString& name : names) {
        PMString provider;
        bool16 isTemplate = kFalse;
        if (projects->TasteProject(name, kTrue, provider, isTemplate) != kSuccess) continue;
        if (provider == PMString("Relational", PMString::kDontTranslateDuringCall) || isTemplate) continue;
        utils->AddString(TabularDialog::kDataSourceList, TBUIUntranslated(name), kFalse, kFalse);
    }
}

// A stored name the list lacks is appended after a separator and selected, so OK keeps it.
void TabularSelectStored(ITBUIUtils* utils, const WidgetID& list, const PMString& stored)
{
    // An empty stored name selects entry 0, one of the layout's own, which TabularSelectedName
    // turns back into the empty text, so an unset field survives opening and OK unchanged.
    if (stored.IsEmpty())
        utils->SelectIndex(list, 0, kTrue, kFalse);
    else
        utils->SelectOrAddString(list, TBUIUntranslated(stored), kTrue);
}

// The layout's own entries stand for no name: they store the empty text.
PMString TabularSelectedName(const ITBUIUtils* utils, const WidgetID& list)
{
    // With kLayoutEntries at 2, indexes 0 and 1 give the empty text and index 2 is the first whose
    // string is stored. A negative index would give the empty text as well.
    if (utils->GetSelectedIndex(list) < TabularDialog::kLayoutEntries) return TBUIUntranslated(PMString());
    return TBUIUntranslated(utils->GetSelectedString(list));
}

}  // namespace

void TBUITabularDataDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    // Cutting the list back to the layout's entries before names are appended keeps a second run
    // from listing each source twice.
    utils->TruncateList(TabularDialog::kDataSourceList, TabularDialog::kLayoutEntries);
    for (const WidgetID& list :
         {TabularDialog::kDataSourceList, TabularDialog::kWithFieldList, TabularDialog::kMatchFieldList})
        utils->SelectIndex(list, 0, kTrue, kFalse);
    TabularListDataSources(utils);
    utils->EnableWidget(TabularDialog::kMatchFieldList, kTrue);

    InterfacePtr<IUIDData> item(this, IID_IUIDDATA);
    const UIDRef projectRef = item ? item->Get() : UIDRef();
    // The edited data source comes from the dialog's UID data. A reference with no database gives
    // a null pointer, and the method then ends with the data sources listed but no stored setting
    // selected.
    InterfacePtr<ITBProjectHighLevel> highLevel(
        projectRef.GetDataBase() ? InterfacePtr<ITBProjectHighLevel>(projectRef, IID_ITBPROJECTHIGHLEVEL)
                                 : InterfacePtr<ITBProjectHighLevel>());
    if (!highLevel) return;
    utils->TruncateList(TabularDialog::kWithFieldList, TabularDialog::kLayoutEntries);
    K2Vector<PMString> names;
    PMString message;
    // Any result but 0 is a failure: the message is shown and the opening goes on. The with list
    // then holds only the layout's entries until the stored with field is added below.
    if (highLevel->GetDistinctFieldNameList(names, kFalse, message) != 0) {
        CAlert::ErrorAlert(message);
    } else {
        // Field names are user data, so they are marked as not translatable; otherwise one that
        // equals a string key could be shown as that key's translation.
        for (PMString& name : names) name.SetTranslatable(kFalse);
        utils->AddStrings(TabularDialog::kWithFieldList, names, kFalse);
    }

    InterfacePtr<IObserver> observerBoss(this, IID_IOBSERVER);
    auto* observer = dynamic_cast<TabularDialog*>(observerBoss.get());
    ITBFieldDefinition* definition = observer ? observer->GetDefinition() : nullptr;
    if (!definition) return;
    // Selected only after both lists are filled, so a name that is present is found there and only
    // a missing one is appended.
    TabularSelectStored(utils, TabularDialog::kDataSourceList, definition->GetTabularDataSource());
    TabularSelectStored(utils, TabularDialog::kWithFieldList, definition->GetTabularWithField());
    InterfacePtr<IStringListData> chosen(this, IID_ISTRINGLISTDATA);
    if (!chosen) return;
    // The chosen fields must be in the string list before the load, because the observer rebuilds
    // both tables from that list and the loaded source's fields.
    chosen->Set(definition->GetTabularFields());
    observer->LoadChosenDataSource();
    // This has to follow the load, which fills the match field list.
    TabularSelectStored(utils, TabularDialog::kMatchFieldList, definition->GetTabularMatchField());
    // Add and Remove work on selected rows, so they start disabled. This comes after the load so
    // that it has the last word on both; Add All and Remove All are not touched here.
    utils->EnableWidget(TabularDialog::kRemoveButton, kFalse);
    utils->EnableWidget(TabularDialog::kAddButton, kFalse);
}

WidgetID TBUITabularDataDialogController::ValidateDialogFields(IActiveContext*)
{
    return kInvalidWidgetID;
}

void TBUITabularDataDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IObserver> observerBoss(this, IID_IOBSERVER);
    auto* observer = dynamic_cast<TabularDialog*>(observerBoss.get());
    ITBFieldDefinition* definition = observer ? observer->GetDefinition() : nullptr;
    // Checked before the first setter, so a missing helper or definition leaves all four settings
    // as they were.
    if (!utils || !definition) return;
    definition->SetTabularDataSource(TabularSelectedName(utils, TabularDialog::kDataSourceList));
    definition->SetTabularMatchField(TabularSelectedName(utils, TabularDialog::kMatchFieldList));
    definition->SetTabularWithField(TabularSelectedName(utils, TabularDialog::kWithFieldList));
    InterfacePtr<IStringListData> chosen(this, IID_ISTRINGLISTDATA);
    if (chosen) definition->SetTabularFields(chosen->Get());
}
