#pragma once
// A dialog: its window, and the panel made from its resource that holds its widgets (the
// dialog's controller and observer are on that panel's boss). The dialog manager makes it
// and keeps it until it is closed.
//
// Opening initialises the fields (IDialogController::InitializeDialogFields), then attaches
// the panel's observer. A modal dialog then waits for its user in WaitForDialog: the
// headless user takes the dialog's script, and whatever the script leaves open is
// answered with the default button, or cancelled when the fields are refused. A modeless
// dialog stays open until it is closed.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/RsrcSpec.h"
#include "ui/UIIDs.h"

class IActiveContext;
class IControlView;

class IDialog : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDIALOG;

    enum DialogType : int32 { kModeless = 0, kMovableModal = 1 };

    virtual DialogType GetDialogType() const = 0;
    virtual const RsrcSpec& GetResource() const = 0;
    // The panel made from the resource (borrowed).
    virtual IControlView* GetDialogPanel() const = 0;

    // Opening an open dialog does nothing; a closed dialog cannot open again (false).
    virtual bool16 Open(IActiveContext* context = nullptr) = 0;
    // Modal dialogs: lets the user work until the dialog is closed. Answers at once for a
    // modeless or closed dialog.
    virtual void WaitForDialog() = 0;
    virtual bool16 IsOpen() const = 0;
    // Opened and closed again: it cannot open again.
    virtual bool16 IsClosed() const = 0;
    virtual bool16 IsModal() const = 0;
    virtual IActiveContext* GetContext() const = 0;

    // The button that closed the dialog (kOKButtonWidgetID, kCancelButtonWidgetID, another
    // closing button), kInvalidWidgetID while open or when it was closed by Close.
    virtual WidgetID GetClosedBy() const = 0;
    // Host side, and for closing buttons of the plug-ins' own: detaches the observers and
    // closes the window; the manager lets the dialog go.
    virtual void Close(const WidgetID& closedBy = kInvalidWidgetID) = 0;

    // The OK path: validates (keeping the dialog open on the widget the controller names,
    // which gets the focus), applies and closes. False when the fields were refused.
    virtual bool16 ConfirmDialog(const WidgetID& button = kOKButtonWidgetID) = 0;
    // The Cancel path: tells the controller the user cancelled, and closes.
    virtual void CancelDialog(const WidgetID& button = kCancelButtonWidgetID) = 0;
};
