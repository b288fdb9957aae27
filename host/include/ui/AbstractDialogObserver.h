#pragma once
// Base of the observers of a dialog or of one of its panels: attaches to and detaches
// from widgets found by ID in a panel. Attaching twice keeps one attachment; detaching
// from a widget that is gone does nothing, so an observer never reaches a dead widget.

#include "session/IObserver.h"
#include "ui/UIIDs.h"

class IPanelControlData;

class AbstractDialogObserver : public CObserver {
public:
    explicit AbstractDialogObserver(IPMUnknown* boss, PMIID attachIID = IID_IOBSERVER) : CObserver(boss, attachIID) {}

    // The widget `id` of `panel` (any depth) watched for `protocol`. False when the panel
    // has no such widget or the widget no subject.
    bool16 AttachToWidget(const WidgetID& id, PMIID protocol, IPanelControlData* panel);
    void DetachFromWidget(const WidgetID& id, PMIID protocol, IPanelControlData* panel);

protected:
    // This observer's own panel (borrowed), or null.
    IPanelControlData* GetOwnPanel() const;
};
