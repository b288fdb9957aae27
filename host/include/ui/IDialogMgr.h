#pragma once
// The application's dialogs. A dialog is made from a 'VIEW' resource: its root widget
// becomes the dialog's panel (the plug-in's dialog boss), inside a new dialog window. The
// manager keeps each dialog until it is closed; callers do not release it.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/IDialog.h"
#include "ui/RsrcSpec.h"
#include "ui/UIIDs.h"

class IDialogMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDIALOGMGR;

    // The new dialog (borrowed), or null with the global error code set and a message
    // naming what was missing: the resource, or the user interface itself when the host
    // runs without one. The flags are kept for callers and not otherwise used.
    virtual IDialog* CreateNewDialog(const RsrcSpec& resource, IDialog::DialogType type, bool16 flag1 = kTrue,
                                     bool16 flag2 = kTrue, bool16 flag3 = kFalse) = 0;
    // Dialogs made and not yet let go (closed ones are let go at the next idle slice).
    virtual int32 CountDialogs() const = 0;
    virtual IDialog* GetNthDialog(int32 index) const = 0;
    // The front-most open modal dialog (borrowed), or null.
    virtual IDialog* GetFrontModalDialog() const = 0;
    bool16 IsModalDialogUp() const { return GetFrontModalDialog() != nullptr; }
    // Host side: lets the closed dialogs go. Runs at the idle slice after a dialog closed
    // and before a new dialog is made, so a dialog stays readable until its opener is done.
    virtual void ReleaseClosedDialogs() = 0;
};
