#pragma once
// The plug-in the user-interface tests stand on: a dialog of the standard widget kinds
// with a controller and an observer that log what the host calls, a dialog that builds
// its widgets at run time, a selectable dialog of three tab panels, a page of the
// Preferences dialog, a palette panel that keeps its size in limits, a panel registration
// hook, an owner-drawn widget with a logging event handler and a tip, and a tree whose
// nodes a test sets.

#include "objectmodel/IDs.h"
#include "ui/UIIDs.h"

#include <map>
#include <string>
#include <vector>

class PlugIn;

constexpr PluginID kUITestPluginID{0x75000};

// Resources ('VIEW').
constexpr RsrcID kTestDialogRsrc{100};     // the standard widgets, OK and Cancel
constexpr RsrcID kRuntimeDialogRsrc{200};  // only OK and Cancel: the widgets come at run time
constexpr RsrcID kSelectableDialogRsrc{300};
constexpr RsrcID kTabARsrc{301};
constexpr RsrcID kTabBRsrc{302};
constexpr RsrcID kTabCRsrc{303};
constexpr RsrcID kPreferencesPageRsrc{310};
constexpr RsrcID kTestPanelRsrc{400};
constexpr RsrcID kTestTreeDialogRsrc{500};
constexpr RsrcID kFocusDialogRsrc{600};       // two edit boxes and two owner-drawn pads between them
constexpr RsrcID kStyledTreeDialogRsrc{700};  // a tree whose rows come from row resources
constexpr RsrcID kStyledLeafRowRsrc{701};     // a row with the node's name
constexpr RsrcID kStyledHeadingRowRsrc{702};  // a taller row with the name and the count of children
constexpr RsrcID kBookPanelDialogRsrc{800};   // a book list in a group, a menu button beside the group
constexpr RsrcID kTreeSelectableDialogRsrc{900};  // the host's selectable dialog, its panels in a tree view
constexpr RsrcID kNotesDialogRsrc{1000};  // a multi-line box, OK and Cancel
constexpr RsrcID kActingPanelRsrc{1100};  // a palette panel: a box and a button its observer logs

// Widgets of the test dialog.
constexpr WidgetID kNameLabelWidget{0x75101};
constexpr WidgetID kNameEditWidget{0x75102};
constexpr WidgetID kPasswordWidget{0x75103};
constexpr WidgetID kCountWidget{0x75104};
constexpr WidgetID kFlagWidget{0x75105};
constexpr WidgetID kChoicesGroupWidget{0x75106};
constexpr WidgetID kRadioAWidget{0x75107};
constexpr WidgetID kRadioBWidget{0x75108};
constexpr WidgetID kSizeDropDownWidget{0x75109};
constexpr WidgetID kColourListWidget{0x7510A};
constexpr WidgetID kScrollWidget{0x7510B};
constexpr WidgetID kComboWidget{0x7510C};
constexpr WidgetID kSeparatorWidget{0x7510D};
constexpr WidgetID kClickPadWidget{0x7510E};  // owner-drawn: logs its events, has a tip

// Tabs of the selectable dialog, the Preferences page, the tree, the panels.
constexpr WidgetID kTabAWidget{0x75301};
constexpr WidgetID kTabBWidget{0x75302};
constexpr WidgetID kTabCWidget{0x75303};
constexpr WidgetID kTabEditWidget{0x75310};  // in each tab: "bad" is refused
constexpr WidgetID kPreferencesPageWidget{0x75320};
constexpr WidgetID kTreeWidget{0x75501};
constexpr WidgetID kNotesWidget{0x75A01};            // multi-line box, three lines high
constexpr WidgetID kRegisteredPanelWidget{0xF69FF};  // made by the panel registration hook

// Widgets of the focus dialog, in tree order. The pads log their focus notices; the click
// pad takes the keys on a click only; the tab pad asks for cursor 371 over its left half.
constexpr WidgetID kFocusFirstEditWidget{0x75601};
constexpr WidgetID kFocusClickPadWidget{0x75602};
constexpr WidgetID kFocusTabPadWidget{0x75603};
constexpr WidgetID kFocusLastEditWidget{0x75604};

// The styled tree and the parts of its rows.
constexpr WidgetID kStyledTreeWidget{0x75701};
constexpr WidgetID kRowNameWidget{0x75711};
constexpr WidgetID kRowCountWidget{0x75712};

// The book panel dialog.
constexpr WidgetID kBookListWidget{0x75801};
constexpr WidgetID kBookMenuButtonWidget{0x75802};  // serves the book list

// The acting panel: pressing the button logs "panel apply", the box's text and whether
// Option/Alt is held.
constexpr WidgetID kActingBoxWidget{0x75B01};
constexpr WidgetID kActingButtonWidget{0x75B02};

// Classes the tests make or find.
constexpr ClassID kTestActingPanelBoss{0x75016};
constexpr ClassID kTestSelectableDialogBoss{0x75011};  // also its own dialog creator
constexpr ClassID kTestTabABoss{0x75012};              // tab panel creators, in registration order A, B, C
constexpr ClassID kTestTabBBoss{0x75013};
constexpr ClassID kTestTabCBoss{0x75014};
constexpr ClassID kTestTreeBoss{0x75015};
constexpr ServiceID kTestTabService{0x75001};

PlugIn* UITestPlugIn();

// What the test plug-in's controllers, observers and handlers were asked, in order.
std::vector<std::string>& UITestLog();
// The nodes of the test tree: each node's key to its children's keys; "" is the root.
std::map<std::string, std::vector<std::string>>& UITestTree();
// The widgets the run-time dialog's observer builds when it is attached: (class, ID, text).
struct RuntimeWidget {
    ClassID fClass;
    WidgetID fID;
    std::string fText;
};
std::vector<RuntimeWidget>& UITestRuntimeWidgets();
