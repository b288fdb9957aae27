/*
 * Edits one version group held as three texts in the string list data on the dialog object.
 * Opening fills the field list first and then shows the stored texts; applying writes the widgets
 * back to the same list and sets the integer data to 1. Both directions use the order field,
 * value, version, which code that prepares or reads the list has to share.
 */
#include "TBUIVersionsEditGroupDialogController.h"

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBUIUtils.h"
#include "ITBVersionData.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "TBUIVersionsPanelObserver.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IStringListData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBUIVersionsEditGroupDialogController, kTBUIVersionsEditGroupDialogControllerImpl)

namespace {

constexpr WidgetID kEditGroupField{0xa4219};
constexpr WidgetID kEditGroupValue{0xa421a};
constexpr WidgetID kEditGroupVersion{0xa421b};

}  // namespace

void TBUIVersionsEditGroupDialogController::FillFieldList()
{
    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!versions || !utils) return;
    InterfacePtr<ITBFieldDefinitionList> definitions(versions->GetDataSourceProject(), IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) return;
    K2Vector<PMString> names;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(i);
        // A missing definition ends the loop, but the names gathered before it are still sorted
        // and listed.
        if (!definition) break;
        names.push_back(TBUIUntranslated(definition->GetName()));
    }
    std::sort(names.begin(), names.end(), [](const PMString& a, const PMString& b) { return a < b; });
    // Clearing waits until the lookups above have succeeded, so a failed lookup leaves the list's
    // content alone, and a second fill does not double the names.
    utils->ClearList(kEditGroupField);
    for (const PMString& name : names) utils->AddString(kEditGroupField, name, kTrue, kTrue);
}

void TBUIVersionsEditGroupDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<IStringListData> texts(this, IID_ISTRINGLISTDATA);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!texts || !utils) return;
    // Has to run before the selection below, which needs the names in the list.
    FillFieldList();
    const K2Vector<PMString> group = texts->Get();
    // Guards the three indexed reads below. With {"Country", "FR", "French"}, Country is selected
    // in the list, FR goes into the value box and French into the version box.
    if (group.size() != 3) return;
    utils->SelectStringOrIndex(kEditGroupField, TBUIUntranslated(group[0]), 0);
    utils->SetUntranslatedText(kEditGroupValue, group[1], kTrue);
    utils->SetUntranslatedText(kEditGroupVersion, group[2], kTrue);
}

void TBUIVersionsEditGroupDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<IStringListData> texts(this, IID_ISTRINGLISTDATA);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IIntData> answer(this, IID_IINTDATA);
    if (!texts || !utils || !answer) return;
    // Reached only when all three interfaces exist, so the answer is not set to 1 without the
    // texts being stored too.
    answer->Set(1);
    texts->Set({TBUIUntranslated(utils->GetSelectedString(kEditGroupField)),
                TBUIUntranslated(utils->GetText(kEditGroupValue)), TBUIUntranslated(utils->GetText(kEditGroupVersion))});
}
