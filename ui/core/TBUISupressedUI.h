#pragma once
// What a site's suppressed-UI file hides or disables of the system's actions, widgets and
// menus, answered for the host's suppressed-UI service. The file (plain XML or in the
// encrypted configuration form) is read whole at each reload; nothing is suppressed before
// the first one.

#include "actions/ISuppressedUI.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IDs.h"

class TBUISupressedUI : public CPMUnknown<ISuppressedUI> {
public:
    explicit TBUISupressedUI(IPMUnknown* boss) : CPMUnknown<ISuppressedUI>(boss) {}

    bool16 IsWidgetDisabled(const IControlView* widget) const override;
    bool16 IsWidgetHidden(const IControlView* widget) const override;
    bool16 IsActionDisabled(ActionID action) const override;
    bool16 IsActionHidden(ActionID action) const override;
    bool16 IsMenuDisabled(const PMString& menu) const override;
    bool16 IsMenuHidden(const PMString& menu) const override;
    // Reads the file the boss's file data names. A file that cannot be read or parsed, or
    // is no regular file, suppresses nothing; one past 16 MiB, or one that is read but breaks
    // the format (no "SuppressedUI" element, an element without a mandatory attribute),
    // suppresses nothing either and leaves the reason in the host's global error.
    void ReloadSuppressedUI() override;

    struct Entry {
        uint32 fID = 0;
        PMString fMenu;
        bool16 fHidden = kFalse;
        bool16 fDisabled = kFalse;
    };
    struct Lists {
        K2Vector<Entry> fWidgets;
        K2Vector<Entry> fActions;
        K2Vector<Entry> fMenus;
    };

private:
    Lists fLists;
};
