/*
 * Shows and flips a mark on the library that a library panel displays. UpdateActionStates and
 * DoAction both resolve the menu's widget through FindPanelLibrary and read the mark through
 * ITBLibraryUtils, so the check and the flip rest on the same stored value. Nothing is kept here
 * between the two calls.
 */
#include "TBUILibPanelActionComponent.h"

#include "ITBLibraryUtils.h"
#include "ITBUIPanelUtilities.h"
#include "TBUIID.h"
#include "actions/IActionStateList.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/ILibraryPanelData.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUILibPanelActionComponent, kTBUILibPanelActionComponentImpl)

ILibrary* TBUILibPanelActionComponent::FindPanelLibrary(IPMUnknown* widget)
{
    InterfacePtr<IControlView> view(widget, IID_ICONTROLVIEW);
    Utils<ITBUIPanelUtilities> panels;
    if (!view || !panels) return nullptr;
    // The menu's widget is the library panel (its flyout) or its list; another widget finds
    // the list in the panel it sits in.
    IControlView* list = panels->FindVisibleWidgetWithInterface(view, IID_ILIBRARYPANELDATA);
    if (!list) {
        InterfacePtr<IControlView> panel(panels->QueryPanelOfWidget(view));
        if (panel) list = panels->FindVisibleWidgetWithInterface(panel, IID_ILIBRARYPANELDATA);
    }
    // The list may still be null after both searches; the query then yields null and so does the
    // method.
    InterfacePtr<ILibraryPanelData> shown(list, IID_ILIBRARYPANELDATA);
    return shown ? shown->GetLibrary() : nullptr;
}

void TBUILibPanelActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                     IPMUnknown* widget)
{
    if (!states) return;
    Utils<ITBLibraryUtils> libraries;
    for (int32 i = 0; i < states->Length(); ++i) {
        if (states->GetNthAction(i) != kTBUILibPanelMarkAction) continue;
        ILibrary* library = FindPanelLibrary(widget);
        const bool marked = library && libraries && libraries->GetOvtarLibrary(library);
        // The item stays enabled even when no library is found; it is then merely unchecked, and
        // DoAction returns without doing anything.
        states->SetNthActionState(i, marked ? kEnabledAction | kSelectedAction : kEnabledAction);
    }
}

void TBUILibPanelActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    if (action != kTBUILibPanelMarkAction) return;
    Utils<ITBLibraryUtils> libraries;
    ILibrary* library = FindPanelLibrary(widget);
    if (!library || !libraries) return;
    // The new mark is worked out from the stored one: any non-zero value becomes 0, and 0 becomes
    // 1.
    const int16 mark = libraries->GetOvtarLibrary(library) ? 0 : 1;
    // Whatever made the write fail, the user is given the locked library message.
    if (!libraries->SetOvtarLibrary(library, mark)) {
        PMString message("0x53500kTBLibraryLockedStringKey");
        message.Translate();
        CAlert::ErrorAlert(message);
    }
}
