#pragma once
// The application's open windows, front first. Opening a window puts it in front.

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IWindow;

class IWindowList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IWINDOWLIST;

    virtual int32 Length() const = 0;
    // The window at `index` (0: the front one), borrowed; null outside the list.
    virtual IWindow* GetNthWindow(int32 index) const = 0;
    // Host side: windows call these as they open, come to the front and close.
    virtual void AddWindow(IWindow* window) = 0;
    virtual void BringToFront(IWindow* window) = 0;
    virtual void RemoveWindow(IWindow* window) = 0;
};
