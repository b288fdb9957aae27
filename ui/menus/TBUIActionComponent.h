#pragma once
// The plug-in's main action component: every menu, shortcut and context-menu command bound to
// its action IDs reaches it. Performing one gives Lua menu scripts the first look, logs it and
// runs the one handler of its ID; updating states applies the enabling, checking and naming
// rules of the current panel, the front document and the active selection.

#include "actions/CActionComponent.h"
#include "base/UID.h"

class ITBDSVUtils;
class ITBProject;
class ITBProjectUtils;
class ITBDataProvider;
class ITBTableController;
class IDialog;

class TBUIActionComponent : public CActionComponent {
public:
    explicit TBUIActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}
    ~TBUIActionComponent() override;

    void DoAction(IActiveContext* context, ActionID action, const PMPoint& mousePoint, IPMUnknown* widget) override;
    void UpdateActionStates(IActiveContext* context, IActionStateList* states, const PMPoint& mousePoint,
                            IPMUnknown* widget) override;

    // What the handlers act on, looked up afresh from the widget of the request in progress.
    // Each answers nil (or the null reference) when any link is missing, and none shows a
    // message. The Query operations give one reference to the caller.
    bool16 HasCurrentPanel() const;
    UIDRef GetCurrentPanelDSVUIDRef() const;
    ITBDSVUtils* QueryCurrentPanelDSVUtils() const;
    ITBProject* QueryCurrentPanelProject() const;
    ITBProjectUtils* QueryCurrentPanelProjectUtils() const;
    ITBDataProvider* QueryCurrentPanelDataProvider() const;
    // The table controller is stamped as the one used last before it is answered.
    ITBTableController* QueryCurrentPanelTableController() const;
    bool16 CurrentPanelHasSelection() const;
    static UIDRef GetFrontDocumentUIDRef();
    // The plug-in's dialog of `resource` ('VIEW', current locale), or nil.
    static IDialog* CreatePluginDialog(int32 resource);
    // The open data source the record panel shows (opened when needed), or nil.
    static ITBProject* QueryRecordPanelProject();

    // Whether `action` is one of the IDs the component performs (those that do nothing
    // included), for the resources that bind menu items to them.
    static bool16 PerformsAction(ActionID action);

    // The widget of the request in progress (borrowed), nil between requests.
    IPMUnknown* GetInvokingWidget() const { return fWidget; }

private:
    void Dispatch(ActionID action);
    void ForwardLuaAction(ActionID action) const;
    void ForwardLuaActionStates(IActionStateList* states) const;
    void SetFirstPassStates(IActionStateList* states) const;
    void SetSecondPassStates(IActionStateList* states) const;

    // Taken with a reference for one request. A handler's modal dialog may bring a request of
    // its own; that one's widget is put back when it ends, so the outer handler keeps its panel.
    class WidgetScope;
    IPMUnknown* fWidget = nullptr;
};
