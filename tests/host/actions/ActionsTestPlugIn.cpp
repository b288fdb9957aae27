/*
 * Builds the plug-in that the menu tests load, with two bosses listed in TestResources and bound
 * to classes by implementation ID. Performed actions flow from the commands component into
 * PerformedActions, and each rebuild of the recent menu raises RecentRebuilds. Both are statics
 * that outlive a single test, so a test has to reset them before it counts on them. The recent
 * menu keeps no list of its own: what it puts in follows from the counter alone.
 */
#include "ActionsTestPlugIn.h"

#include "actions/CActionComponent.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "actions/IDynamicMenu.h"
#include "actions/IMenuManager.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "session/IApplication.h"
#include "session/ISession.h"

#include <string>

DEFINE_PLUGIN_FACTORY_LIST()

namespace {

constexpr ImplementationID kTestCommandsComponentImpl{0x77010};
constexpr ImplementationID kTestRecentComponentImpl{0x77011};
constexpr ImplementationID kTestRecentMenuImpl{0x77012};

class TestCommandsComponent : public CActionComponent {
public:
    explicit TestCommandsComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void DoAction(IActiveContext*, ActionID action, const PMPoint& point, IPMUnknown* widget) override
    {
        // The widget is kept as a plain pointer with no reference taken, so a test may compare it
        // only while it holds the widget itself.
        PerformedActions().push_back({action, point, widget});
    }
    void UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&, IPMUnknown*) override
    {
        // An action that matches neither test keeps the state and name the list came in with.
        for (int32 i = 0; i < states->Length(); ++i) {
            if (states->GetNthAction(i) == kLockedAction) states->SetNthActionState(i, kDisabledAction);
            if (states->GetNthAction(i) == kCheckedAction) {
                states->SetNthActionState(i, kEnabledAction | kSelectedAction);
                states->SetNthActionName(i, PMString("Checked (2)"));
            }
        }
    }
};

class TestRecentComponent : public CActionComponent {
public:
    explicit TestRecentComponent(IPMUnknown* boss) : CActionComponent(boss) {}
};

// Each showing: the old items out, one more than last time in.
class TestRecentMenu : public CPMUnknown<IDynamicMenu> {
public:
    explicit TestRecentMenu(IPMUnknown* boss) : CPMUnknown<IDynamicMenu>(boss) {}

    void RebuildMenu(ActionID, IPMUnknown*) override
    {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
        InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
        // Counted before the items are made, so the first rebuild gives one item and not none.
        const int32 count = ++RecentRebuilds();
        // Takes out all ten possible IDs, 0x77100 to 0x77109, whether or not they were added, so
        // nothing has to remember how many there were last time.
        for (uint32 id = kFirstRecentAction.Get(); id < kFirstRecentAction.Get() + 10; ++id) {
            menus->RemoveMenuItem(ActionID(id));
            actions->RemoveAction(ActionID(id));
        }
        // With a count of 3 this gives "Recent 1" to "Recent 3", IDs 0x77100 to 0x77102, at
        // positions 10 to 12. The counter may pass ten, the items do not.
        for (int32 i = 0; i < count && i < 10; ++i) {
            const ActionID id(kFirstRecentAction.Get() + static_cast<uint32>(i));
            // No component is named here: a test that needs one registers the ID range with
            // AddDynamicActionRange.
            actions->AddAction(
                id, PMString(("Recent " + std::to_string(i + 1)).c_str(), PMString::kDontTranslateDuringCall));
            menus->AddMenuItem(id, PMString("Main:&File:Open Recent"), 10 + i);
        }
    }
};

const PlugInResources& TestResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kActionsTestPluginID;
        r.fName = "actions test";
        r.fClasses = {
            {kTestCommandsComponentBoss, kInvalidClass, {{IID_IACTIONCOMPONENT, kTestCommandsComponentImpl}}},
            {kTestRecentComponentBoss,
             kInvalidClass,
             {{IID_IACTIONCOMPONENT, kTestRecentComponentImpl}, {IID_IDYNAMICMENU, kTestRecentMenuImpl}}},
        };
        r.fStringTables = {{"en_US", {{"kWindowMenuKey", "&Window"}, {"kZebraKey", "Zebra"}}}};
        return r;
    }();
    return resources;
}

class ActionsTestPlugInObject : public PlugIn {
public:
    ActionsTestPlugInObject() : PlugIn(&TestResources, &PlugInFactoryList) {}
};

}  // namespace

REGISTER_IMPLEMENTATION(TestCommandsComponent, kTestCommandsComponentImpl)
REGISTER_IMPLEMENTATION(TestRecentComponent, kTestRecentComponentImpl)
REGISTER_IMPLEMENTATION(TestRecentMenu, kTestRecentMenuImpl)

std::vector<PerformedAction>& PerformedActions()
{
    // Made at the first call and handed out by reference, so clearing it through the result clears
    // it for the component too.
    static std::vector<PerformedAction> performed;
    return performed;
}

int32& RecentRebuilds()
{
    static int32 rebuilds = 0;
    return rebuilds;
}

PlugIn* ActionsTestPlugIn()
{
    // One object for the whole run: callers share it and must not delete it.
    static ActionsTestPlugInObject plugIn;
    return &plugIn;
}
