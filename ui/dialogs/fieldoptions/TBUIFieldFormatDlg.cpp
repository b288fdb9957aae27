/*
 * Runs the field options dialog and leads its tabs through filling, checking and storing. The
 * controller knows no tab by its class: it walks the loaded panels and calls the data exchange of
 * each one, handing all of them the same data object. The integer data on the dialog carries the
 * outcome: 0 at the start, 1 once every tab has accepted its input, and back to 0 if a tab fails
 * to store. The provider and creator classes supply the dialog, its panel list and its service ID.
 */
#include "TBUIFieldFormatDlg.h"

#include "ITBUIFieldDefinitionPanelDataExchange.h"
#include "ITBUIFieldFormatDlgData.h"
#include "TBUIID.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IDialogMgr.h"
#include "ui/IPanelControlData.h"
#include "ui/ISelectableDialogSwitcher.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/RsrcSpec.h"
#include "ui/UIIDs.h"

#include <functional>

REGISTER_IMPLEMENTATION(TBUIFieldFormatDlgCreator, kTBUIFieldFormatDlgCreatorImpl)
REGISTER_IMPLEMENTATION(TBUIFieldFormatDlgController, kTBUIFieldFormatDlgControllerImpl)
REGISTER_IMPLEMENTATION(TBUIFieldOptionsProvider, kTBUIFieldOptionsProviderImpl)

namespace {

// Each tab panel that has a data exchange, in tab order, until `visit` answers false.
void FieldFormatForEachTab(ISelectableDialogSwitcher* switcher,
                           const std::function<bool(const WidgetID&, ITBUIFieldDefinitionPanelDataExchange*)>& visit)
{
    // Without a switcher no tab is visited. Panels that lack the data exchange interface are
    // passed over, so a tab that has nothing to load or store needs no empty implementation.
    if (!switcher) return;
    for (int32 i = 0; i < switcher->GetNumDialogPanels(); ++i) {
        const WidgetID id = switcher->GetPanelWidgetID(i);
        IControlView* panel = switcher->GetDialogPanel(id);
        InterfacePtr<ITBUIFieldDefinitionPanelDataExchange> exchange(panel,
                                                                     IID_ITBUIFIELDDEFINITIONPANELDATAEXCHANGE);
        if (exchange && !visit(id, exchange)) return;
    }
}

}  // namespace

IDialog* TBUIFieldFormatDlgCreator::CreateDialog()
{
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    return dialogs ? dialogs->CreateNewDialog(
                         RsrcSpec("", kTBUIPluginID, kViewRsrcType, kTBUIFieldOptionsDialogRsrcID), IDialog::kMovableModal)
                   : nullptr;
}

RsrcID TBUIFieldFormatDlgCreator::GetOrderedPanelsRsrcID() const
{
    return kTBUIFieldOptionsOrderedPanelsRsrcID;
}

void TBUIFieldFormatDlgCreator::GetOrderedPanelIDs(K2Vector<ClassID>& classes) const
{
    // Cleared first, so the answer is exactly these IDs in this order, whatever the caller's list
    // held before.
    classes.clear();
    for (uint32 id : {0x8cc74u, 0x8cc6au, 0x8cc5fu, 0x8cca7u, 0x8ccabu, 0x8ccf4u, 0x8ccbcu})
        classes.push_back(ClassID(id));
}

void TBUIFieldFormatDlgController::InitializeDialogFields(IActiveContext*)
{
    InterfacePtr<IIntData> result(this, IID_IINTDATA);
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<IWindow> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
    InterfacePtr<ITBUIFieldFormatDlgData> data(this, IID_ITBUIFIELDFORMATDLGDATA);
    if (!result || !window || !data) return;
    // Stays 0 until validation succeeds, so a dialog that is cancelled reports that nothing was
    // accepted.
    result->Set(0);

    // A new custom field has no name yet: its title is the dialog's own, translated all the same.
    PMString title("0x53500kTBTableFormatMenuName");
    title.Translate();
    // A field named "Price" adds " (Price)" after the translated title.
    if (!data->GetName().IsEmpty()) {
        title.Append(" (");
        title.Append(data->GetName());
        title.Append(")");
    }
    // The joined title is no longer a key, so it must not be translated a second time when the
    // window shows it.
    title.SetTranslatable(kFalse);
    window->SetTitle(title);

    InterfacePtr<ISelectableDialogSwitcher> switcher(this, IID_ISELECTABLEDIALOGSWITCHER);
    if (switcher) {
        // The panels have to exist before the walk below, which asks the switcher for each of
        // them.
        switcher->LoadDialogPanels();
        // Filled before the first tab shows: its observer then reacts to the user alone.
        FieldFormatForEachTab(switcher, [&data](const WidgetID&, ITBUIFieldDefinitionPanelDataExchange* tab) {
            tab->InitializePanelFields(data);
            return true;
        });
        const WidgetID initial = data->GetIsCustomField() ? kTBUICustomFieldPanelWidgetID : kTBUIFieldTypePanelWidgetID;
        switcher->SetInitialPanel(initial);
        // If the preferred tab cannot be shown, the first one is, so the dialog does not open
        // without a tab.
        if (!switcher->SwitchDialogPanelByID(initial)) switcher->SwitchDialogPanel(0, kTrue);
    }
    CDialogController::InitializeDialogFields(nullptr);
    if (IControlView* list = FindDialogWidget(kSelectableDialogSelectionListWidgetID)) list->ForceRedraw(nullptr, kTrue);
}

// Checks the tabs in order and stops at the first that objects, so the user sees one problem at a
// time. A dialog without a switcher or data falls back to the base class check alone.
WidgetID TBUIFieldFormatDlgController::ValidateDialogFields(IActiveContext* context)
{
    InterfacePtr<ISelectableDialogSwitcher> switcher(this, IID_ISELECTABLEDIALOGSWITCHER);
    InterfacePtr<ITBUIFieldFormatDlgData> data(this, IID_ITBUIFIELDFORMATDLGDATA);
    if (!switcher || !data) return CDialogController::ValidateDialogFields(context);
    WidgetID refused;
    FieldFormatForEachTab(switcher, [&](const WidgetID& panel, ITBUIFieldDefinitionPanelDataExchange* tab) {
        const WidgetID offending = tab->ValidatePanelFields(data);
        // Tabs answer WidgetID(0) when all is well. That must be sorted out here, because
        // `refused` is tested with IsValid further down.
        if (offending == WidgetID(0) || !offending.IsValid()) return true;
        // The offending widget may be on a tab that is not in front; its panel is shown so that
        // the user can see what to correct.
        switcher->SwitchDialogPanelByID(panel);
        refused = offending;
        return false;
    });
    if (refused.IsValid()) return refused;
    // Reached only when every tab has accepted its input.
    if (InterfacePtr<IIntData> result(this, IID_IINTDATA); result) result->Set(1);
    return CDialogController::ValidateDialogFields(context);
}

// Stops at the first tab that answers 0. What earlier tabs wrote stays in the dialog's data, so
// the result flag has to be consulted before that data is used.
void TBUIFieldFormatDlgController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ISelectableDialogSwitcher> switcher(this, IID_ISELECTABLEDIALOGSWITCHER);
    InterfacePtr<ITBUIFieldFormatDlgData> data(this, IID_ITBUIFIELDFORMATDLGDATA);
    if (!switcher || !data) return;
    bool applied = true;
    FieldFormatForEachTab(switcher, [&](const WidgetID&, ITBUIFieldDefinitionPanelDataExchange* tab) {
        if (!tab->ApplyPanelFields(data)) applied = false;
        return applied;
    });
    // A tab that could not store its values leaves the field as it was.
    if (!applied)
        if (InterfacePtr<IIntData> result(this, IID_IINTDATA); result) result->Set(0);
}

// The same class can serve several bosses, and the boss it sits on decides the answer: the
// dialog's own boss registers as a selectable dialog, any other as a tab for it.
ServiceID TBUIFieldOptionsProvider::GetServiceID() const
{
    return ::GetClass(this) == kTBUIFieldFormatDlgBoss ? kSelectableDialogService : kTBUIFieldOptionsTabService;
}
