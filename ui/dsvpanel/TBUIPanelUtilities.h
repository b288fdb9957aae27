#pragma once
// The panel service of ITBUIPanelUtilities on the utility boss.

#include "ITBUIPanelUtilities.h"
#include "base/BaseTypes.h"
#include "objectmodel/CPMUnknown.h"

class TBUIPanelUtilities : public CPMUnknown<ITBUIPanelUtilities> {
public:
    explicit TBUIPanelUtilities(IPMUnknown* boss) : CPMUnknown<ITBUIPanelUtilities>(boss) {}

    IControlView* CreatePanel(const RsrcSpec& resource, const UIDRef& project, const PMString& name,
                              bool16 floating) override;
    void RestorePanels() override;
    void ClosePanelOfView(const UIDRef& view) override;
    void ClosePanelByWidgetID(const WidgetID& widget) override;
    void InstallPanelsMenu() override;
    bool16 FindPanelOfView(const UIDRef& view, ActionID& action, WidgetID& widget) const override;
    bool16 CanCreatePanel() const override;
    IPanelMgr* QueryPanelManager() const override;
    IControlView* QueryPanelOfWidget(IControlView* widget) const override;
    IControlView* FindVisibleWidgetWithInterface(IControlView* root, const PMIID& iid) const override;
    bool16 DumpPanelsAndProjects() override;
    int32 GetModifierKeyState() const override;
    bool16 GetActiveView(UIDRef& view) const override;
    bool16 GetFrontDSVUIDRef(UIDRef& view) const override;
    void OpenSuppressedUIFile(ITBProject* project) override;
    bool16 GetSessionPanelFlag() const override;
    IControlView* FindWidgetWithInterface(IControlView* panel, const PMIID& iid) const override;

private:
    // The lowest widget ID of the range no panel has, the action ID in step with it.
    bool16 FindFreePanelIDs(WidgetID& widget, ActionID& action) const;
    // The registered panel of the range whose action is named exactly `name`.
    bool16 FindPanelByName(const PMString& name, ActionID* action, WidgetID* widget, UID* panel) const;
    // The project's panels listed again: directly while it has one, else in a submenu of
    // its own; `leaveOut` is a view about to go.
    void UpdateProjectPanelMenus(const UIDRef& project, const UIDRef& leaveOut) const;
};
