/*
 * Prints one block per dialog event: resource number and title, then how the dialog closed or that
 * it stays open, then the shown text unchanged.
 */
#include "DialogShownPrint.h"

#include "objectmodel/InterfacePtr.h"
#include "ui/IDialog.h"
#include "ui/IWindow.h"
#include "ui/UIIDs.h"
#include "user/UserEvent.h"

#include <cstdio>
#include <ostream>

void PrintDialogShown(IDialog* dialog, ScriptedDialogUser::DialogMoment moment, const std::string& shown,
                      std::ostream& out)
{
    InterfacePtr<IWindow> window(dialog, IID_IWINDOW);
    out << "Dialog " << dialog->GetResource().fID.Get() << " "
        << QuoteForRecord(window ? window->GetTitle() : PMString());
    if (moment == ScriptedDialogUser::DialogMoment::kAfterScriptLine) {
        out << " after its script line:\n";
    } else {
        // Asked for only in the closing case, as a dialog still open has no closing button yet.
        const WidgetID by = dialog->GetClosedBy();
        char button[32];
        // Used for a valid button other than OK and Cancel; id 26 prints as "button 0x1a".
        std::snprintf(button, sizeof button, "button 0x%x", static_cast<unsigned>(by.Get()));
        out << " closes ("
            << (by == kOKButtonWidgetID       ? "ok"
                : by == kCancelButtonWidgetID ? "cancel"
                : by.IsValid()                ? button
                                              : "by the host")
            << "):\n";
    }
    out << shown;
}
