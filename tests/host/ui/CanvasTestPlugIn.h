#pragma once
// The plug-in the drawing, drag and suppressed-UI tests stand on: a modeless dialog of
// owner-drawn canvases (each draws as its behaviour says), a drag source, two drop targets
// and a check box; an observer that notes what it hears; two suppressed-UI providers that
// suppress what a test lists; a flavour helper of the layout that starts a page item and
// then fails; and a menu action.

#include "objectmodel/IDs.h"
#include "base/UID.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class PlugIn;

constexpr PluginID kCanvasTestPluginID{0x78000};
constexpr RsrcID kCanvasDialogRsrc{600};

constexpr WidgetID kCanvasAWidget{0x78101};
constexpr WidgetID kCanvasBWidget{0x78102};
constexpr WidgetID kDragSourceWidget{0x78103};
constexpr WidgetID kDropTargetWidget{0x78104};
constexpr WidgetID kOtherTargetWidget{0x78105};
constexpr WidgetID kOptionWidget{0x78106};  // a check box
// A canvas whose press asks twice to be redrawn now and marks canvas B; with Shift it polls
// the mouse between the two, as a tracking loop does.
constexpr WidgetID kRedrawingCanvasWidget{0x78107};

constexpr ClassID kNotingObserverBoss{0x78001};  // IObserver: notes each change it hears
constexpr ClassID kCanvasActionBoss{0x78002};    // the component of kCanvasAction
constexpr ActionID kCanvasAction{0x78201};
constexpr ActionID kOtherCanvasAction{0x78202};

enum class CanvasBehaviour { kDraw, kThrow, kLeaveSaved };

PlugIn* CanvasTestPlugIn();

// How each canvas draws (kDraw unless set).
std::map<WidgetID, CanvasBehaviour>& CanvasBehaviours();
// "0x78101 (l,t,r,b)": each draw, with the update region it was given.
std::vector<std::string>& CanvasDraws();
// What the drag source, the targets and the flavour helper were asked, in order.
std::vector<std::string>& DragLog();
// The flavour the drag source gives (Unicode text unless set) with "Hello".
uint32& DragSourceFlavor();
// The document items the drag source gives with its flavour (none unless set).
UIDList& DragSourceItems();
// What observers of kNotingObserverBoss heard: "message protocol", hexadecimal.
std::vector<std::string>& HeardChanges();

// What each of the two suppressed-UI providers (0 and 1, in registration order) suppresses.
struct Suppression {
    std::set<uint32> fHiddenActions, fDisabledActions, fHiddenWidgets, fDisabledWidgets;
    std::set<std::string> fHiddenMenus, fDisabledMenus;
};
Suppression& SuppressionOf(int provider);

// The flavour the layout's test helper takes.
constexpr uint32 kTestHelperFlavor = 0x54535466;  // 'TSTf'
