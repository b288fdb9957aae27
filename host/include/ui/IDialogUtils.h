#pragma once
// Dialog services of the host on the utility boss: its own Preferences dialog, and the
// re-layout a dialog asks for after it showed or hid widgets.

#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IControlView;
class IDialog;

class IDialogUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDIALOGUTILS;

    // The Preferences dialog made of every page registered for kPreferencePanelService,
    // open at `page` (the first page when it names none), waiting for its user. Answers
    // the dialog, or null when it could not be made.
    virtual IDialog* ShowPreferencesDialog(const WidgetID& page = kInvalidWidgetID) = 0;
    // Lays out the dialog that `view` (its panel or one of its widgets) belongs to after
    // widgets were shown or hidden: the window takes the panel's size and the panel is
    // redrawn. Nothing happens for a widget outside a dialog.
    virtual void RelayoutDialog(IControlView* view) = 0;
};
