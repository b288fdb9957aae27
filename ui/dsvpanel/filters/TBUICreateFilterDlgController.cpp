#include "TBUICreateFilterDlgController.h"

#include "ITBDSVFilterCreator.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"

REGISTER_IMPLEMENTATION(TBUICreateFilterDlgController, kTBUICreateFilterDlgControllerImpl)

namespace {

constexpr WidgetID kCreateFilterDlgFields{0x8cc41};

ITBFieldDefinitionList* CreateFilterDlgQueryFields(IPMUnknown* dialog)
{
    InterfacePtr<IUIDData> project(dialog, IID_IUIDDATA);
    if (!project || !project->Get().GetDataBase()) return nullptr;
    return InterfacePtr<ITBFieldDefinitionList>(project->Get(), IID_ITBFIELDDEFINITIONLIST).forget();
}

}  // namespace

void TBUICreateFilterDlgController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBFieldDefinitionList> definitions(CreateFilterDlgQueryFields(this));
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBDSVFilterCreator> creator(this, IID_ITBDSVFILTERCREATOR);
    if (!definitions || !utils || !creator || !FindDialogWidget(kCreateFilterDlgFields)) return;
    utils->ClearList(kCreateFilterDlgFields);
    int32 chosen = 0;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (!definition) break;
        const PMString name = TBUIUntranslated(definition->GetName());
        utils->AddString(kCreateFilterDlgFields, name, kFalse, kFalse);
        if (name.IsEqual(creator->GetField())) chosen = i;
    }
    utils->SelectIndex(kCreateFilterDlgFields, chosen, kTrue, kFalse);
}

void TBUICreateFilterDlgController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(CreateFilterDlgQueryFields(this));
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBDSVFilterCreator> creator(this, IID_ITBDSVFILTERCREATOR);
    if (!definitions || !utils || !creator || !FindDialogWidget(kCreateFilterDlgFields)) return;
    creator->SetField(utils->GetSelectedString(kCreateFilterDlgFields));
    InterfacePtr<IIntData> confirmed(this, IID_IINTDATA);
    if (confirmed) confirmed->Set(1);
}
