/*
 * Passes changes of the row options dialog's widgets on to the static rules of
 * TBUITableRowAttributesDialogController. One table of widget and protocol pairs drives both
 * AutoAttach and AutoDetach, and Update sorts the incoming messages by protocol and widget ID.
 */
#include "TBUITableRowAttributesDialogObserver.h"

#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUITableRowAttributesDialogController.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"

REGISTER_IMPLEMENTATION(TBUITableRowAttributesDialogObserver, kTBUITableRowAttributesDialogObserverImpl)

namespace {

struct RowDlgObsWatched {
    uint32 fWidget;
    PMIID fProtocol;
};
// Each widget is paired with the protocol its control reports on: the two buttons with the
// tristate data, the lists with the string list data. Detaching needs the same pair as attaching,
// so a change here reaches both.
constexpr RowDlgObsWatched kRowDlgObsWatched[] = {{0x8ccb9, IID_ITRISTATECONTROLDATA},
                                                  {0x8ccba, IID_ITRISTATECONTROLDATA},
                                                  {0x146c2f, IID_ISTRINGLISTCONTROLDATA},
                                                  {0x8ccbd, IID_ISTRINGLISTCONTROLDATA}};

}  // namespace

void TBUITableRowAttributesDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    if (IPanelControlData* panel = GetOwnPanel(); panel)
        for (const RowDlgObsWatched& watched : kRowDlgObsWatched)
            AttachToWidget(WidgetID(watched.fWidget), watched.fProtocol, panel);
}

void TBUITableRowAttributesDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    if (IPanelControlData* panel = GetOwnPanel(); panel)
        for (const RowDlgObsWatched& watched : kRowDlgObsWatched)
            DetachFromWidget(WidgetID(watched.fWidget), watched.fProtocol, panel);
}

void TBUITableRowAttributesDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol,
                                                  void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!view || !utils) return;
    const uint32 id = view->GetWidgetID().Get();
    // Only the button being switched on counts. When the choice moves from 0x8ccb9 to 0x8ccba, a
    // message of the one going off is dropped; handled, it would set the group mode to the wrong
    // value.
    if (protocol == IID_ITRISTATECONTROLDATA && message == kTrueStateMessage && (id == 0x8ccb9 || id == 0x8ccba))
        TBUITableRowAttributesDialogController::SetGroupMode(utils, id == 0x8ccba);
    else if (protocol == IID_ISTRINGLISTCONTROLDATA && id == 0x8ccbd)
        TBUITableRowAttributesDialogController::FollowRowType(utils);
}
