#pragma once
// The application's panels. A panel is a widget tree made from a 'VIEW' resource and kept
// in the session's user-interface database (never saved: the plug-ins' panel registration
// hooks make their panels again at every start), registered under a name, an action and
// its widget ID, and shown in a tab group of a palette. Only the active panel of a tab
// group shows; a palette is a window holding its tab groups one below the other.

#include "base/BaseTypes.h"
#include "base/PMPoint.h"
#include "base/PMReal.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/PaletteRef.h"
#include "ui/RsrcSpec.h"
#include "ui/UIIDs.h"

class IControlView;
class IDataBase;

class IPanelMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPANELMGR;

    struct PanelRegistration {
        UID fPanelUID;
        ActionID fAction;
        WidgetID fWidget;
        PMString fName;
        PMReal fMenuPosition;
        PluginID fPlugin;
    };

    // A panel view made from `resource` in the user-interface database (one reference), or
    // null with the global error code set and a message naming the resource.
    virtual IControlView* CreatePanelControlView(const RsrcSpec& resource) = 0;
    // Registers `panel` under its widget ID and `name`, adding `action` (named `name`) to the
    // application's actions: performing it shows the panel. Refused (kFailure, the global
    // error code set) when another panel has the widget ID or the action, or the view is no
    // panel of the user-interface database. The type, menu flag, menu path, script code and
    // script ID are kept for callers and not otherwise used.
    virtual ErrorCode RegisterPanel(int32 panelType, IControlView* panel, bool16 inMenu, const PMString& name,
                                    ActionID action, const PMReal& menuPosition, const PMString& menuPath,
                                    uint32 scriptCode, PluginID plugin, int32 scriptID) = 0;
    virtual int32 GetPanelCount() const = 0;
    // The registration at `index`, in registering order; false outside the list.
    virtual bool16 GetNthPanelRegistration(int32 index, PanelRegistration& registration) const = 0;
    virtual bool16 DoesPanelExist(const WidgetID& widget) const = 0;
    virtual bool16 IsPanelWithWidgetIDShown(const WidgetID& widget) const = 0;
    // The registered panel with the widget ID (borrowed), or null.
    virtual IControlView* GetPanelFromWidgetID(const WidgetID& widget) const = 0;
    virtual PMString GetPanelName(const WidgetID& widget) const = 0;
    // Makes the panel the active one of its tab group (a new floating palette when it is in
    // none, put where the workspace's palette places keep it from an earlier session) and
    // opens its palette; with `takeFocus` its first widget that takes the keys gets them.
    // The panel's observer (IID_IOBSERVER) is attached at its first showing and detached
    // when the panel is removed or the manager goes.
    virtual ErrorCode ShowPanelByWidgetID(const WidgetID& widget, bool16 takeFocus = kTrue) = 0;
    // Unregisters the panel, takes it out of its tab group (closing an emptied palette),
    // removes its action and deletes it from the database. kFailure for an unknown UID.
    virtual ErrorCode RemovePanel(const UID& panel) = 0;
    virtual IDataBase* GetUserInterfaceDataBase() = 0;
    // Host side: calls every panel registration hook (kPanelRegisterService) once.
    virtual void RunPanelRegisters() = 0;
    // Host side: keeps where each panel in a palette is (the palette's top left, the
    // panel's size) in the workspace's palette places, under the panel's name, as the
    // session ends. A panel taken out of its palette has its place kept then.
    virtual void RememberPalettePlaces() = 0;

    // --- Palettes (PaletteRefUtils is the usual way in).
    virtual PaletteRef NewContainerPalette(bool16 floating) = 0;
    virtual PaletteRef NewTabGroup(const PaletteRef& container) = 0;
    // Puts the panel into the tab group (out of any other), as its active panel.
    virtual ErrorCode AddPanelToTabGroup(IControlView* panel, const PaletteRef& tabGroup) = 0;
    virtual void CenterPalette(const PaletteRef& container) = 0;
    // Resizes each panel of the container to `dimensions` (as the panels allow).
    virtual void ResizePalette(const PaletteRef& container, const PMPoint& dimensions) = 0;
    // The container's bounds: its window's frame (empty for an unknown container).
    virtual PMRect GetPaletteBounds(const PaletteRef& container) const = 0;
    // The container and tab group a panel is in (invalid when none).
    virtual PaletteRef GetTabGroupOfPanel(const WidgetID& widget) const = 0;
    virtual PaletteRef GetContainerOfPanel(const WidgetID& widget) const = 0;
    // Whether the panel is in a floating palette; false in a docked one and in none (the
    // host docks a panel it has not been told to float).
    virtual bool16 IsPanelFloating(const WidgetID& widget) const = 0;

    // --- Flyouts. A registered panel's flyout menu: the root of the menu manager shown from
    // the button at the panel's top right (IMenuManager::PopUpMenu, the panel as the widget).
    // Empty for a panel without one; the name goes with the registration.
    virtual void SetPanelFlyoutMenu(const WidgetID& widget, const PMString& menuName) = 0;
    virtual PMString GetPanelFlyoutMenu(const WidgetID& widget) const = 0;

    // The panel the user works in: the one shown at the top of the front-most palette that
    // shows a panel (borrowed), or null when no palette shows one.
    virtual IControlView* GetFrontPanel() const = 0;
};
