/*
 * Reacts to the set-up dialog's widgets while it is open. Attaching subscribes to the buttons, two
 * lists, two check boxes and the groups table, then brings the dependent widgets in line once;
 * detaching ends the same subscriptions. Update picks the action by widget, protocol and message
 * and leaves the work to TBUIVersionsDialogSettings, except for the custom script. Edits stay in
 * the dialog, in its widgets, table rows and script string, until the controller stores them on
 * OK.
 */
#include "TBUIVersionsDialogObserver.h"

#include "ITBUIDialogs.h"
#include "ITBVersionData.h"
#include "TBUIID.h"
#include "TBUIVersionsDialogSettings.h"
#include "TBUIVersionsPanelObserver.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIVersionsDialogObserver, kTBUIVersionsDialogObserverImpl)

namespace {

using Settings = TBUIVersionsDialogSettings;

constexpr PMIID kSetUpButtonProtocol{0x602};
constexpr PMIID kSetUpListProtocol{0x637};
constexpr PMIID kSetUpCheckBoxProtocol{0x62b};
constexpr MessageID kSetUpButtonPressed{0x767};
constexpr MessageID kSetUpGroupDoubleClick{0x8cc72};

// Attach subscribes to each button listed here; a new one also needs its own test in Update.
const WidgetID kSetUpButtons[] = {Settings::kExport,      Settings::kImport,    Settings::kScriptButton,
                                  Settings::kChooseFolder, Settings::kNewGroup,  Settings::kEditGroup,
                                  Settings::kDeleteGroup};

}  // namespace

void TBUIVersionsDialogObserver::Attach(bool attach)
{
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    if (!panel) return;
    const auto one = [&](const WidgetID& id, PMIID protocol) {
        if (attach)
            AttachToWidget(id, protocol, panel);
        else
            DetachFromWidget(id, protocol, panel);
    };
    for (const WidgetID& id : kSetUpButtons) one(id, kSetUpButtonProtocol);
    one(Settings::kMethodList, kSetUpListProtocol);
    one(Settings::kAssetField, kSetUpListProtocol);
    one(Settings::kEnableCommonLayer, kSetUpCheckBoxProtocol);
    one(Settings::kEnablePosition, kSetUpCheckBoxProtocol);
    one(Settings::kGroupTable, IID_ITBUITABLECLICK);
}

void TBUIVersionsDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    Attach(true);
    // Load lays out the method only; the asset group, the position lists and the group buttons get
    // their state here.
    Settings::UpdateAllWidgetStates(this);
}

void TBUIVersionsDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    Attach(false);
}

void TBUIVersionsDialogObserver::EditCustomScript()
{
    InterfacePtr<IStringData> script(this, IID_ISTRINGDATA);
    Utils<ITBUIDialogs> dialogs;
    if (!script || !dialogs) return;
    fScript = script->Get();
    // The editor is given fScript, and that text then goes back to the dialog's string without a
    // look at any result. The document gets it on OK.
    dialogs->EditVersionsText(fScript);
    script->Set(fScript);
}

void TBUIVersionsDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    if (!view) return;
    InterfacePtr<ITBVersionData> versions(TBUIVersionsPanelObserver::QueryFrontVersionData());
    if (!versions) return;
    const WidgetID id = view->GetWidgetID();
    if (id == Settings::kGroupTable && message == kSetUpGroupDoubleClick && protocol == IID_ITBUITABLECLICK) {
        Settings::EditSelectedGroup(this);
        Settings::UpdateGroupButtons(this);
        return;
    }
    if (protocol == kSetUpButtonProtocol && message == kSetUpButtonPressed) {
        if (id == Settings::kChooseFolder) Settings::ChooseAssetFolder(this);
        if (id == Settings::kExport) Settings::Export(this, versions);
        if (id == Settings::kImport) Settings::Import(this, versions);
        if (id == Settings::kEditGroup) Settings::EditSelectedGroup(this);
        if (id == Settings::kNewGroup) Settings::NewGroup(this);
        if (id == Settings::kDeleteGroup) Settings::DeleteSelectedGroup(this);
        if (id == Settings::kScriptButton) EditCustomScript();
    }
    if (id == Settings::kAssetField) {
        // The position widgets are set as well: UpdatePositionWidgets does nothing while the asset
        // field is unspecified, so they must catch up once a field is chosen.
        Settings::UpdateAssetGroup(this);
        Settings::UpdatePositionWidgets(this);
    }
    // The order of the test keeps the layout from being redone for other widgets; a true result
    // means the frame-based set is now showing.
    if (id == Settings::kMethodList && Settings::UpdateMethodLayout(this)) Settings::UpdateGroupButtons(this);
    if (protocol == kSetUpCheckBoxProtocol) {
        if (id == Settings::kEnableCommonLayer) Settings::UpdateCommonLayerWidgets(this);
        if (id == Settings::kEnablePosition) Settings::UpdatePositionWidgets(this);
    }
    // The table's other click messages come down to here too, which lets the edit and delete
    // buttons follow the selection.
    Settings::UpdateGroupButtons(this);
}
