#pragma once
// What a site hides or disables: each provider of kSuppressedUIService answers for the
// actions, widgets and menus it knows. The host asks every provider in registration order;
// one that says hidden (or disabled) suffices. Menus are named by their path ("Main:&Window").

#include "actions/ActionsIDs.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class IControlView;

class ISuppressedUI : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISUPPRESSEDUI;

    virtual bool16 IsWidgetDisabled(const IControlView* widget) const = 0;
    virtual bool16 IsWidgetHidden(const IControlView* widget) const = 0;
    virtual bool16 IsActionDisabled(ActionID action) const = 0;
    virtual bool16 IsActionHidden(ActionID action) const = 0;
    virtual bool16 IsMenuDisabled(const PMString& menu) const = 0;
    virtual bool16 IsMenuHidden(const PMString& menu) const = 0;
    virtual void ReloadSuppressedUI() = 0;
};

// The host's side: every provider asked, in registration order.
namespace SuppressedUI {
bool16 IsWidgetDisabled(const IControlView* widget);
bool16 IsWidgetHidden(const IControlView* widget);
bool16 IsActionDisabled(ActionID action);
bool16 IsActionHidden(ActionID action);
bool16 IsMenuDisabled(const PMString& menu);
bool16 IsMenuHidden(const PMString& menu);
void ReloadAll();
}  // namespace SuppressedUI
