#pragma once
// The panels of a selectable dialog: every panel creator registered for one service,
// made once, shown one at a time in the dialog's group panel, listed by title in its
// selection list, the shown panel's title in its title text. The panels come in the order
// the dialog's creator gives by class (IDialogCreator::GetOrderedPanelIDs), the others
// after them in registration order. A panel's observer is attached while it is shown.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IControlView;

class ISelectableDialogSwitcher : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISELECTABLEDIALOGSWITCHER;

    virtual void SetDialogServiceID(ServiceID service, const WidgetID& groupPanel = kSelectableDialogGroupPanelWidgetID,
                                    const WidgetID& selectionList = kSelectableDialogSelectionListWidgetID,
                                    const WidgetID& title = kSelectableDialogTitleWidgetID) = 0;
    virtual ServiceID GetDialogServiceID() const = 0;
    virtual WidgetID GetSelectionListWidgetID() const = 0;

    // Makes the panels (once; later calls do nothing).
    virtual void LoadDialogPanels() = 0;
    virtual int32 GetNumDialogPanels() const = 0;
    virtual WidgetID GetPanelWidgetID(int32 index) const = 0;
    // The panel with `id` (borrowed), or null.
    virtual IControlView* GetDialogPanel(const WidgetID& id) const = 0;
    // Shows the panel (the others hidden); false when there is no such panel.
    virtual bool16 SwitchDialogPanelByID(const WidgetID& id) = 0;
    virtual bool16 SwitchDialogPanel(int32 index, bool16 selectInList = kTrue) = 0;
    // The panel shown, kInvalidWidgetID before one is.
    virtual WidgetID GetCurrentPanelWidgetID() const = 0;
    // The panel a dialog that has not shown one yet opens at.
    virtual void SetInitialPanel(const WidgetID& id) = 0;
    virtual WidgetID GetInitialPanel() const = 0;
    // Detaches the shown panel's observer (the dialog is closing).
    virtual void DetachPanels() = 0;
    // Offers the panel, or withdraws it: a withdrawn panel cannot be switched to, and a
    // selection list of the plug-in's own leaves it out. Every panel is offered at first.
    virtual void ShowDialogPanel(const WidgetID& id, bool16 show) = 0;
    virtual bool16 IsDialogPanelOffered(const WidgetID& id) const = 0;
};
