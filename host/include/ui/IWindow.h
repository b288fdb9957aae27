#pragma once
// A window: a dialog's or a palette's. It holds its content as its only panel's widgets,
// sits at a fixed origin on the screen and has the key focus of its widgets.

#include "base/PMPoint.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IControlView;

class IWindow : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IWINDOW;

    virtual PMString GetTitle() const = 0;
    virtual void SetTitle(const PMString& title) = 0;
    // The window's top left on the screen (global coordinates).
    virtual PMPoint GetOrigin() const = 0;
    virtual void SetOrigin(const PMPoint& origin) = 0;
    virtual PMReal GetDisplayScale() const = 0;
    virtual void SetDisplayScale(const PMReal& scale) = 0;
    virtual bool16 IsOpen() const = 0;
    // Host side: opening puts the window in front of the application's windows; closing
    // takes it out and lets its key focus go.
    virtual void OpenWindow() = 0;
    virtual void CloseWindow() = 0;

    // The widget that receives the keys (borrowed), or null.
    virtual IControlView* GetKeyFocus() const = 0;
    // Gives the keys to `widget` (null: to none). A widget that cannot take them, or a
    // focused widget that will not give them up, leaves the focus where it is (false).
    virtual bool16 SetKeyFocus(IControlView* widget) = 0;
};
