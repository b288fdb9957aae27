#pragma once
// The plug-in the menu tests stand on: a component of five actions (one it disables, one
// it checks and renames, a separator) that notes what it performs, and a component whose
// dynamic item adds one more "Recent" item at each showing.

#include "base/PMPoint.h"
#include "objectmodel/IDs.h"

#include <vector>

class PlugIn;
class IPMUnknown;

constexpr PluginID kActionsTestPluginID{0x77000};
constexpr ClassID kTestCommandsComponentBoss{0x77001};
constexpr ClassID kTestRecentComponentBoss{0x77002};

constexpr ActionID kZebraAction{0x77001};
constexpr ActionID kAppleAction{0x77002};
constexpr ActionID kLockedAction{0x77003};   // the component disables it
constexpr ActionID kCheckedAction{0x77004};  // the component checks it and names it "Checked (2)"
constexpr ActionID kSeparatorAction{0x77005};
constexpr ActionID kRecentAction{0x77010};       // the dynamic item
constexpr ActionID kFirstRecentAction{0x77100};  // the items it adds, up to 0x77109

struct PerformedAction {
    ActionID fAction;
    PMPoint fPoint;
    IPMUnknown* fWidget;
};

PlugIn* ActionsTestPlugIn();
// What the commands component performed, in order.
std::vector<PerformedAction>& PerformedActions();
// How often the recent items were rebuilt.
int32& RecentRebuilds();
