/*
 * Serves the two script buttons of the cell pickup dialog. Update turns a click into
 * ChooseScriptFile or ClearScriptFile, and both end in the text widget 0xa428e, which is where
 * TBUITableCellPickupDialogController reads the script path when the dialog is applied. The file
 * picker sits in AskForScriptFile, which leaves its argument untouched unless a file was chosen.
 */
#include "TBUITableCellPickupDialogObserver.h"

#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "user/SDKFileOpenChooser.h"

REGISTER_IMPLEMENTATION(TBUITableCellPickupDialogObserver, kTBUITableCellPickupDialogObserverImpl)

namespace {

struct CellPickupObsWatched {
    uint32 fWidget;
    PMIID fProtocol;
};
// AutoAttach and AutoDetach both walk this table, so a subscription is ended with the same
// protocol it was made with.
constexpr CellPickupObsWatched kCellPickupObsWatched[] = {{0x8cc4c, IID_IBOOLEANCONTROLDATA},
                                                          {0xa428f, IID_IBOOLEANCONTROLDATA},
                                                          {0xa4294, IID_ITRISTATECONTROLDATA}};

}  // namespace

void TBUITableCellPickupDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    if (IPanelControlData* panel = GetOwnPanel(); panel)
        for (const CellPickupObsWatched& watched : kCellPickupObsWatched)
            AttachToWidget(WidgetID(watched.fWidget), watched.fProtocol, panel);
}

void TBUITableCellPickupDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    if (IPanelControlData* panel = GetOwnPanel(); panel)
        for (const CellPickupObsWatched& watched : kCellPickupObsWatched)
            DetachFromWidget(WidgetID(watched.fWidget), watched.fProtocol, panel);
}

void TBUITableCellPickupDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    // Only boolean control data switching to true is a click here; a message of the button
    // returning to its unpressed state would otherwise open the file chooser again.
    if (!view || message != kTrueStateMessage || protocol != IID_IBOOLEANCONTROLDATA) return;
    if (view->GetWidgetID().Get() == 0x8cc4c)
        ChooseScriptFile();
    else if (view->GetWidgetID().Get() == 0xa428f)
        ClearScriptFile();
}

void TBUITableCellPickupDialogObserver::ChooseScriptFile()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    IDFile chosen;
    // On cancel the method returns before the member and the shown path change, so an earlier
    // choice stays in force.
    if (!AskForScriptFile(chosen)) return;
    fScriptFile = chosen;
    PMString path(chosen.GetPath().string());
    path.SetTranslatable(kFalse);
    utils->SetUntranslatedText(WidgetID(0xa428e), path, kFalse);
}

void TBUITableCellPickupDialogObserver::ClearScriptFile()
{
    if (InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS); utils)
        utils->SetUntranslatedText(WidgetID(0xa428e), PMString(), kFalse);
}

bool16 TBUITableCellPickupDialogObserver::AskForScriptFile(IDFile& file) const
{
    SDKFileOpenChooser chooser;
    constexpr uint32 kText = 0x54455854;    // 'TEXT'
    constexpr uint32 kSpaces = 0x20202020;  // '    '
    // Both filters use the same type and creator codes and differ in the extension, so scripts
    // saved as txt can be picked as well as lua ones.
    chooser.AddFilter(kText, kSpaces, PMString("txt", PMString::kDontTranslateDuringCall),
                      PMString("LUA", PMString::kDontTranslateDuringCall));
    chooser.AddFilter(kText, kSpaces, PMString("lua", PMString::kDontTranslateDuringCall),
                      PMString("LUA", PMString::kDontTranslateDuringCall));
    chooser.SetTitle(PMString("0x53500kTBSelectLUAFileTextKey"));
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return kFalse;
    file = chooser.GetIDFile();
    return kTrue;
}
