/*
 * Supplies the plug-in that UITest loads into each host session: small dialog, tab, panel, tree
 * and control implementations, the boss classes that carry them and the views built from those
 * classes. A view names a boss, the boss entry pairs interfaces with implementation IDs, and the
 * registrations at the end tie those IDs to C++ classes. Tests and implementations meet in shared
 * static containers: most implementations append to UITestLog(), while the tests fill UITestTree()
 * and UITestRuntimeWidgets() for the tree adapter and the run-time observer to read. The run-time
 * widgets must be listed before their dialog attaches its observer.
 */
#include "UITestPlugIn.h"

#include "objectmodel/Boss.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/IIntData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/AbstractDialogObserver.h"
#include "ui/CCursorProvider.h"
#include "ui/CCursorRegion.h"
#include "ui/CDialogController.h"
#include "ui/CDialogCreator.h"
#include "ui/CDialogObserver.h"
#include "ui/CPanelCreator.h"
#include "ui/CTreeViewWidgetMgr.h"
#include "ui/DVControlEventHandler.h"
#include "ui/IControlView.h"
#include "ui/IDialogMgr.h"
#include "ui/IEvent.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/IPanelRegister.h"
#include "ui/ITextControlData.h"
#include "ui/ITip.h"
#include "ui/ITreeViewHierarchyAdapter.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/MouseTracking.h"
#include "ui/PalettePanelView.h"
#include "user/ModifierKeys.h"

#include <algorithm>
#include <cstdio>

// Stands ahead of the registrations at the end and of UITestPlugInObject, which hands
// PlugInFactoryList to its base class.
DEFINE_PLUGIN_FACTORY_LIST()

namespace {

// Boss classes used only in this translation unit. Each one has an entry in TestResources(), and
// the bosses of dialogs, panels and controls are also named as fClass of a view there.
constexpr ClassID kTestDialogBoss{0x75001};
constexpr ClassID kTestRuntimeDialogBoss{0x75002};
constexpr ClassID kTestClickPadBoss{0x75003};
constexpr ClassID kTestTabPanelBoss{0x75004};
constexpr ClassID kTestPreferencesPageCreatorBoss{0x75005};
constexpr ClassID kTestPanelBoss{0x75006};
constexpr ClassID kTestPanelRegisterBoss{0x75007};
constexpr ClassID kTestFocusClickPadBoss{0x75008};
constexpr ClassID kTestFocusTabPadBoss{0x75009};
constexpr ClassID kTestStyledTreeBoss{0x7500A};

// Each of these IDs is used in two further places: a boss entry in TestResources() and a
// registration at the end. A new implementation needs all three, or the boss names an ID that no
// class answers to.
constexpr ImplementationID kTestDialogControllerImpl{0x75201};
constexpr ImplementationID kTestDialogObserverImpl{0x75202};
constexpr ImplementationID kTestRuntimeControllerImpl{0x75203};
constexpr ImplementationID kTestRuntimeObserverImpl{0x75204};
constexpr ImplementationID kTestClickHandlerImpl{0x75205};
constexpr ImplementationID kTestTipImpl{0x75206};
constexpr ImplementationID kTestCursorProviderImpl{0x75207};
constexpr ImplementationID kTestProviderImpl{0x75208};
constexpr ImplementationID kTestTabCreatorImpl{0x75209};
constexpr ImplementationID kTestSelectableCreatorImpl{0x7520A};
constexpr ImplementationID kTestTabControllerImpl{0x7520B};
constexpr ImplementationID kTestTabObserverImpl{0x7520C};
constexpr ImplementationID kTestPanelViewImpl{0x7520D};
constexpr ImplementationID kTestPanelRegisterImpl{0x7520E};
constexpr ImplementationID kTestTreeAdapterImpl{0x7520F};
constexpr ImplementationID kTestFocusHandlerImpl{0x75210};
constexpr ImplementationID kTestHalfCursorRegionImpl{0x75211};
constexpr ImplementationID kTestStyledRowsImpl{0x75212};
constexpr ImplementationID kTestPadCursorImpl{0x75213};
constexpr ImplementationID kTestActingPanelObserverImpl{0x75214};

// Lower case and without leading zeros, so 0x7520A becomes "0x7520a"; expected log lines have to
// be written that way. The longest result, "0xffffffff", takes 11 of the 16 characters with its
// terminator.
std::string TestHex(uint32 value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
    return text;
}

// Takes whatever interface of a widget's boss the caller has, since the view is queried from the
// same object. Controllers and observers can therefore pass this. An object without a view gives
// kInvalidWidgetID.
WidgetID WidgetIDOf(const IPMUnknown* object)
{
    InterfacePtr<IControlView> view(object, IID_ICONTROLVIEW);
    return view ? view->GetWidgetID() : kInvalidWidgetID;
}

// The text has the order widget, protocol, message, which is not the order of the parameters.
std::string DescribeUpdate(MessageID message, ISubject* subject, PMIID protocol)
{
    return TestHex(WidgetIDOf(subject).Get()) + " " + TestHex(protocol.Get()) + " " + TestHex(message.Get());
}

// Writes one line per call of the dialog protocol, so a test can check from the log which calls
// came and in what order.
class TestDialogController : public CDialogController {
public:
    explicit TestDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext*) override { UITestLog().push_back("initialize"); }
    WidgetID ValidateDialogFields(IActiveContext*) override
    {
        UITestLog().push_back("validate");
        // The ID returned names the field at fault, and kInvalidWidgetID means that all fields are
        // good. A test makes validation fail by putting "bad" in the name box; any other text
        // passes.
        return GetTextControlData(kNameEditWidget) == PMString("bad") ? kNameEditWidget : kInvalidWidgetID;
    }
    void ApplyDialogFields(IActiveContext*, const WidgetID& button) override
    {
        // The button's ID is part of the line, so a test can tell which button caused the apply.
        UITestLog().push_back("apply " + TestHex(button.Get()));
    }
    void UserCancelled() override { UITestLog().push_back("cancelled"); }
};

// The widgets the test dialog's observer watches, with the protocol of each.
constexpr std::pair<WidgetID, PMIID> kWatchedTestWidgets[] = {
    {kFlagWidget, IID_ITRISTATECONTROLDATA},
    {kNameEditWidget, IID_ITEXTCONTROLDATA},
    {kSizeDropDownWidget, IID_ISTRINGLISTCONTROLDATA},
    {kScrollWidget, IID_ICOUNTERCONTROLDATA},
};

// Attaches to four widgets beyond what CDialogObserver watches and logs each update that reaches
// it, including those the base class asked for.
class TestDialogObserver : public CDialogObserver {
public:
    explicit TestDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override
    {
        CDialogObserver::AutoAttach();
        // Attaching and detaching walk the same table, so a widget added to kWatchedTestWidgets is
        // covered by both.
        for (const auto& [widget, protocol] : kWatchedTestWidgets) AttachToWidget(widget, protocol, GetOwnPanel());
    }
    void AutoDetach() override
    {
        CDialogObserver::AutoDetach();
        // The protocol has to be the one used for attaching, as an attachment is made for a widget
        // and a protocol together.
        for (const auto& [widget, protocol] : kWatchedTestWidgets) DetachFromWidget(widget, protocol, GetOwnPanel());
    }
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override
    {
        // The base class goes first, so anything logged while it handles the message stands before
        // the update line.
        CDialogObserver::Update(message, subject, protocol, changedBy);
        UITestLog().push_back("update " + DescribeUpdate(message, subject, protocol));
    }
};

// Controller of the dialog whose widgets are made by TestRuntimeObserver. It leaves its traces in
// the window title and in an integer on the dialog, not in the log.
class TestRuntimeController : public CDialogController {
public:
    explicit TestRuntimeController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext*) override
    {
        InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
        // The dialog does not hold its window, so the window is looked up through the widget's
        // parents. If there is none, the title stays as the view resource gave it, "Empty".
        InterfacePtr<IWindow> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
        if (window) window->SetTitle(PMString("Built at run time", PMString::kDontTranslateDuringCall));
    }
    void ApplyDialogFields(IActiveContext*, const WidgetID&) override
    {
        // The integer data is on this boss because kTestRuntimeDialogBoss adds IID_IINTDATA to the
        // plain dialog. A 1 in it tells a test that the fields were applied.
        InterfacePtr<IIntData> result(this, IID_IINTDATA);
        if (result) result->Set(1);
    }
};

// The protocol a run-time widget is watched on: that of the data it has.
PMIID RuntimeProtocolOf(const IPMUnknown* widget)
{
    // The order decides, as the first data interface found wins. Text comes last, so a widget that
    // has both text and a state, list or counter is watched on the latter.
    for (PMIID iid : {IID_ITRISTATECONTROLDATA, IID_IBOOLEANCONTROLDATA, IID_ISTRINGLISTCONTROLDATA,
                      IID_ICOUNTERCONTROLDATA, IID_ITEXTCONTROLDATA}) {
        InterfacePtr<IPMUnknown> data(widget, iid);
        if (data) return iid;
    }
    // Reached for a widget that has none of these kinds of data.
    return kInvalidInterfaceID;
}

// Fills an almost empty dialog from UITestRuntimeWidgets() while attaching, then watches each
// widget on the protocol that fits its data.
class TestRuntimeObserver : public CDialogObserver {
public:
    explicit TestRuntimeObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override
    {
        IPanelControlData* panel = GetOwnPanel();
        // Without a panel there is nowhere to put the widgets, and the base class is not attached
        // either.
        if (!panel) return;
        // Widgets are 16 high and 20 apart: the first is at (10,10,290,26), the second at
        // (10,30,290,46). The eleventh ends at 226, just above the buttons at 230; a twelfth would
        // overlap them.
        PMReal top = 10;
        for (const RuntimeWidget& widget : UITestRuntimeWidgets()) {
            InterfacePtr<IControlView> view(static_cast<IControlView*>(CreateObject(widget.fClass, IID_ICONTROLVIEW)));
            // A class that gives no view is passed over before top moves on, so it leaves no gap
            // in the column.
            if (!view) continue;
            // The ID is set before the widget joins the panel, because the loop below finds the
            // widgets again by ID.
            view->SetWidgetID(widget.fID);
            view->SetFrame(PMRect(10, top, 290, top + 16));
            top += 20;
            InterfacePtr<ITextControlData> text(view, IID_ITEXTCONTROLDATA);
            // Only widgets with text data take the text. It is marked as not to be translated, so
            // a test reads back exactly what it listed.
            if (text) text->SetString(PMString(widget.fText, PMString::kDontTranslateDuringCall), kFalse, kFalse);
            panel->AddWidget(view);
        }
        // Called once the new widgets are in the panel, so the base class finds them there if it
        // looks for them.
        CDialogObserver::AutoAttach();
        // A second pass by ID. The views made above were held only for one turn of the loop, so
        // each is fetched from the panel to find its protocol.
        for (const RuntimeWidget& widget : UITestRuntimeWidgets())
            AttachToWidget(widget.fID, RuntimeProtocolOf(panel->FindWidget(widget.fID)), panel);
    }
    void AutoDetach() override
    {
        CDialogObserver::AutoDetach();
        IPanelControlData* panel = GetOwnPanel();
        // The protocols are worked out again from the same list. The list must therefore stay
        // unchanged while the dialog is open: an entry removed in between would not be detached
        // here.
        for (const RuntimeWidget& widget : UITestRuntimeWidgets())
            DetachFromWidget(widget.fID, RuntimeProtocolOf(panel ? panel->FindWidget(widget.fID) : nullptr), panel);
    }
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override
    {
        CDialogObserver::Update(message, subject, protocol, changedBy);
        // The prefix keeps these lines apart from the "update" lines of TestDialogObserver.
        UITestLog().push_back("runtime update " + DescribeUpdate(message, subject, protocol));
    }
};

// Records the mouse events that reach the click pad and answers kTrue to each of them. Most go
// through Log(); the wheel writes its own line because it has amounts to show instead of a click
// count.
class TestClickHandler : public DVControlEventHandler {
public:
    explicit TestClickHandler(IPMUnknown* boss) : DVControlEventHandler(boss) {}

    // With the command key a press tracks the mouse until the button is up.
    bool16 LButtonDn(IEvent* event) override
    {
        // Logged before the tracking loop, so the line of the press stands ahead of its "tracked"
        // lines.
        Log(event);
        // A plain press is done at this point; only the command key leads into the loop.
        if (!event->CommandKeyDown()) return kTrue;
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        // One line is logged per turn and nothing else ends the loop, so a test that presses with
        // the command key must also see to it that the button comes up. If it is already up, no
        // "tracked" line is written.
        while (IsMouseButtonDown()) {
            // The mouse is read anew on each turn and converted to the pad's own coordinates, so
            // the numbers do not depend on where the dialog lies.
            const PMPoint local = view->GlobalToView(GetGlobalMouseLocation());
            char text[64];
            std::snprintf(text, sizeof text, "tracked (%g,%g)", ToDouble(local.X()), ToDouble(local.Y()));
            UITestLog().push_back(text);
        }
        return kTrue;
    }
    bool16 LButtonUp(IEvent* event) override { return Log(event); }
    bool16 ButtonDblClk(IEvent* event) override { return Log(event); }
    bool16 ButtonTrplClk(IEvent* event) override { return Log(event); }
    bool16 RButtonDn(IEvent* event) override { return Log(event); }
    bool16 MouseMove(IEvent* event) override { return Log(event); }
    bool16 MouseWheel(IEvent* event) override
    {
        // The same movement is asked for in both units, and both go into one line, so a test can
        // check how they relate.
        const PMPoint lines = event->GetWheelDelta(IEvent::kWheelLines);
        const PMPoint precise = event->GetWheelDelta(IEvent::kWheelPrecise);
        char text[96];
        std::snprintf(text, sizeof text, "wheel lines (%g,%g) precise (%g,%g)", ToDouble(lines.X()),
                      ToDouble(lines.Y()), ToDouble(precise.X()), ToDouble(precise.Y()));
        UITestLog().push_back(text);
        return kTrue;
    }

private:
    // Returns kTrue so that a handler can log and report the event as handled in one statement.
    bool16 Log(IEvent* event)
    {
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        const PMPoint local = view->GlobalToView(event->GlobalWhere());
        char text[96];
        // The position is in the pad's coordinates and %g drops needless decimals, so a line ends
        // like "at (5,5) clicks 2 shift alt". The modifiers appear only when held. The command key
        // is not written, although LButtonDn() acts on it.
        std::snprintf(text, sizeof text, "%s at (%g,%g) clicks %d%s%s", event->GetTypeName(), ToDouble(local.X()),
                      ToDouble(local.Y()), event->GetClickCount(), event->ShiftKeyDown() ? " shift" : "",
                      event->OptionAltKeyDown() ? " alt" : "");
        UITestLog().push_back(text);
        return kTrue;
    }
};

// Gives a tip that states the point it was asked for, so a test can see which coordinates arrive
// here.
class TestTip : public CPMUnknown<ITip> {
public:
    explicit TestTip(IPMUnknown* boss) : CPMUnknown<ITip>(boss) {}

    PMString GetTipText(const PMPoint& where) override
    {
        char text[64];
        std::snprintf(text, sizeof text, "tip at (%g,%g)", ToDouble(where.X()), ToDouble(where.Y()));
        return PMString(text, PMString::kDontTranslateDuringCall);
    }
    // The text depends on the position, so it has to be fetched again when the mouse moves, or the
    // tip would go on showing the first point.
    bool16 UpdateToolTipOnMouseMove() override { return kTrue; }
    void ToolTipHidden() override {}
};

class TestCursorProvider : public CCursorProvider {
public:
    explicit TestCursorProvider(IPMUnknown* boss) : CCursorProvider(boss) {}

    // The same cursor wherever the mouse is. TestPadCursor answers with another number, 371, so a
    // test can tell which of the two providers was asked.
    CursorSpec GetCursor(IPMUnknown*, const PMPoint&, uint32) override { return {370, kUITestPluginID}; }
};

// One implementation serves several bosses and tells them apart by the class of the object it sits
// on.
class TestProvider : public CServiceProvider {
public:
    explicit TestProvider(IPMUnknown* boss) : CServiceProvider(boss) {}

    ServiceID GetServiceID() const override
    {
        const ClassID cls = GetClass(this);
        if (cls == kTestSelectableDialogBoss) return kSelectableDialogService;
        if (cls == kTestPreferencesPageCreatorBoss) return kPreferencePanelService;
        if (cls == kTestPanelRegisterBoss) return kPanelRegisterService;
        // What remains are the three tab bosses. A further boss that uses this implementation
        // needs its own line above, or it would be offered as a tab.
        return kTestTabService;
    }
};

// Shared by the three tab bosses and the preferences page creator; the class of the object chooses
// the view resource.
class TestTabCreator : public CPanelCreator {
public:
    explicit TestTabCreator(IPMUnknown* boss) : CPanelCreator(boss) {}

    RsrcID GetPanelRsrcID() const override
    {
        const ClassID cls = GetClass(this);
        if (cls == kTestTabABoss) return kTabARsrc;
        if (cls == kTestTabBBoss) return kTabBRsrc;
        if (cls == kTestTabCBoss) return kTabCRsrc;
        // The fallback belongs to kTestPreferencesPageCreatorBoss, the one other boss with this
        // implementation.
        return kPreferencesPageRsrc;
    }
};

// Sits on kTestSelectableDialogBoss, which is also the class of the dialog's own view. The same
// boss class thus offers the dialog as a service and is what the resource creates.
class TestSelectableCreator : public CDialogCreator {
public:
    explicit TestSelectableCreator(IPMUnknown* boss) : CDialogCreator(boss) {}

    IDialog* CreateDialog() override
    {
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
        // The result is null when the application has no dialog manager, so callers have to check
        // it.
        return dialogs ? dialogs->CreateNewDialog(RsrcSpec("", kUITestPluginID, kViewRsrcType, kSelectableDialogRsrc),
                                                  IDialog::kMovableModal)
                       : nullptr;
    }
    // C first, then A; B, not named, comes after them.
    void GetOrderedPanelIDs(K2Vector<ClassID>& classes) const override { classes = {kTestTabCBoss, kTestTabABoss}; }
};

// The counterpart of TestDialogController for a single tab. All tab views share this class, so
// each log line carries the ID of the tab that wrote it.
class TestTabController : public CDialogController {
public:
    explicit TestTabController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext*) override { Log("initialize"); }
    WidgetID ValidateDialogFields(IActiveContext*) override
    {
        Log("validate");
        // TabView() gives the edit box the same ID in every tab, so one check fits them all. The
        // text "bad" makes the tab fail.
        return GetTextControlData(kTabEditWidget) == PMString("bad") ? kTabEditWidget : kInvalidWidgetID;
    }
    void ApplyDialogFields(IActiveContext*, const WidgetID&) override { Log("apply"); }
    void UserCancelled() override { Log("cancelled"); }

private:
    void Log(const std::string& what) const
    {
        // The ID comes from the view on the same boss as this controller, which gives lines such
        // as "tab 0x... validate".
        UITestLog().push_back("tab " + TestHex(WidgetIDOf(this).Get()) + " " + what);
    }
};

// Watches no widget and does not call the base class. It only shows when a tab's observer is
// attached and detached.
class TestTabObserver : public AbstractDialogObserver {
public:
    explicit TestTabObserver(IPMUnknown* boss) : AbstractDialogObserver(boss) {}

    void AutoAttach() override { UITestLog().push_back("tab " + TestHex(WidgetIDOf(this).Get()) + " attach"); }
    void AutoDetach() override { UITestLog().push_back("tab " + TestHex(WidgetIDOf(this).Get()) + " detach"); }
};

// Keeps the panel between 207 and 2500 wide and 176 and 2500 high.
class TestPanelView : public PalettePanelView {
public:
    explicit TestPanelView(IPMUnknown* boss) : PalettePanelView(boss) {}

    PMPoint ConstrainDimensions(const PMPoint& d) const override
    {
        // Each side is limited by itself: a request for 100 by 3000 gives 207 by 2500, while the
        // 220 by 200 of the panel's resource passes unchanged.
        return PMPoint(std::clamp(ToDouble(d.X()), 207.0, 2500.0), std::clamp(ToDouble(d.Y()), 176.0, 2500.0));
    }
    void DoPostCreate() override { UITestLog().push_back("panel post-create"); }
};

// Acts on a button inside a panel, where no dialog controller is involved: a press logs the text
// of the box next to it and the state of the option key.
class TestActingPanelObserver : public AbstractDialogObserver {
public:
    explicit TestActingPanelObserver(IPMUnknown* boss) : AbstractDialogObserver(boss) {}

    void AutoAttach() override { AttachToWidget(kActingButtonWidget, IID_IBOOLEANCONTROLDATA, GetOwnPanel()); }
    void AutoDetach() override { DetachFromWidget(kActingButtonWidget, IID_IBOOLEANCONTROLDATA, GetOwnPanel()); }
    void Update(MessageID message, ISubject*, PMIID, void*) override
    {
        // Other messages from the button are ignored, such as one for its return to the false
        // state, so a press gives one line.
        if (message != kTrueStateMessage) return;
        IPanelControlData* panel = GetOwnPanel();
        // A missing panel or box does not stop the log line; it is then written with an empty text
        // between the quotes.
        InterfacePtr<ITextControlData> box(panel ? panel->FindWidget(kActingBoxWidget) : nullptr,
                                           IID_ITEXTCONTROLDATA);
        // The key is read while the message is handled, not when the observer was attached, so it
        // must still be down at this moment to be logged as "down".
        UITestLog().push_back("panel apply \"" + (box ? box->GetString().GetUTF8String() : std::string()) +
                              "\" alt " + (IsOptionAltKeyPressed() ? "down" : "up"));
    }
};

// Creates a panel from its resource and hands it to the panel manager, logging first, so a call
// that then fails still leaves a trace.
class TestPanelRegister : public CPMUnknown<IPanelRegister> {
public:
    explicit TestPanelRegister(IPMUnknown* boss) : CPMUnknown<IPanelRegister>(boss) {}

    bool16 Register(IPanelMgr* panels) override
    {
        UITestLog().push_back("panel register");
        InterfacePtr<IControlView> panel(
            panels->CreatePanelControlView(RsrcSpec("", kUITestPluginID, kViewRsrcType, kTestPanelRsrc)));
        // Without a view there is nothing to register, and kFalse reports that.
        if (!panel) return kFalse;
        // Replaces the ID 0x75400 from the resource before the panel is registered. The same
        // number serves as the panel's action ID in the call below.
        panel->SetWidgetID(kRegisteredPanelWidget);
        // The manager's error code is turned into a yes or no here; the code itself is lost.
        return panels->RegisterPanel(8, panel, kTrue, PMString("Registered", PMString::kDontTranslateDuringCall),
                                     ActionID(kRegisteredPanelWidget.Get()), 600.0, PMString(), 0x43504E53,
                                     kUITestPluginID, 0) == kSuccess;
    }
};

// Answers from UITestTree() at each call and keeps no copy, so a test changes the tree by changing
// the map. Rows already built follow only when the tree asks again.
class TestTreeAdapter : public CPMUnknown<ITreeViewHierarchyAdapter> {
public:
    explicit TestTreeAdapter(IPMUnknown* boss) : CPMUnknown<ITreeViewHierarchyAdapter>(boss) {}

    // The root has the empty key, which is why the map's "" entry lists the top rows.
    NodeID GetRootNode() const override { return NodeID(PMString("", PMString::kDontTranslateDuringCall)); }
    int32 GetNumChildren(const NodeID& node) const override
    {
        // Looked up with find(), because operator[] would add an empty entry for each leaf that is
        // asked about.
        auto found = UITestTree().find(node.GetKey().GetUTF8String());
        // A node without an entry and a node with an empty list both count as leaves.
        return found == UITestTree().end() ? 0 : static_cast<int32>(found->second.size());
    }
    NodeID GetNthChild(const NodeID& node, int32 index) const override
    {
        auto found = UITestTree().find(node.GetKey().GetUTF8String());
        // With {"Fruit", {"Apple", "Pear"}}, index 1 gives "Pear", while index 2, a negative index
        // or an unknown node gives an empty NodeID. The unknown node is tested first, as its
        // iterator must not be used.
        if (found == UITestTree().end() || index < 0 || index >= static_cast<int32>(found->second.size()))
            return NodeID();
        return NodeID(PMString(found->second[static_cast<size_t>(index)], PMString::kDontTranslateDuringCall));
    }
};

// Takes the keys on a click; Tab stops at it only on the tab pad. Logs each focus notice
// with the widget the window's focus names by then.
class TestFocusHandler : public DVControlEventHandler {
public:
    explicit TestFocusHandler(IPMUnknown* boss) : DVControlEventHandler(boss) {}

    // Both focus pads share this handler, and the class of the object makes the difference between
    // them.
    bool16 WantsTabKeyFocus() const override { return GetClass(this) == kTestFocusTabPadBoss; }
    void PostGetKeyFocus() override { Log("got"); }
    void PostGiveUpKeyFocus() override { Log("gave up"); }

private:
    void Log(const char* what) const
    {
        // The window is asked at the moment of the notice, so the log shows whether the focus had
        // already moved when the widget was told.
        InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
        InterfacePtr<IWindow> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
        IControlView* focus = window ? window->GetKeyFocus() : nullptr;
        // A line reads "<widget> got, focus <widget>", with 0x0 for the second when there is no
        // window or nothing has the focus.
        UITestLog().push_back(TestHex(WidgetIDOf(this).Get()) + " " + what + ", focus " +
                              TestHex(focus ? focus->GetWidgetID().Get() : 0));
    }
};

class TestPadCursor : public CCursorProvider {
public:
    explicit TestPadCursor(IPMUnknown* boss) : CCursorProvider(boss) {}

    // Used on the tab pad together with TestHalfCursorRegion, which limits where this cursor
    // applies.
    CursorSpec GetCursor(IPMUnknown*, const PMPoint&, uint32) override { return {371, kUITestPluginID}; }
};

// The widget's left half only.
class TestHalfCursorRegion : public CCursorRegion {
public:
    explicit TestHalfCursorRegion(IPMUnknown* boss) : CCursorRegion(boss) {}

    bool16 IsInRegion(const PMPoint& global) const override
    {
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        // The base class's test comes first and must also hold. The tab pad is 280 wide, so a
        // local X of 139 is inside and 140 is not.
        return CCursorRegion::IsInRegion(global) && view->GlobalToView(global).X() < view->GetFrame().Width() / 2;
    }
};

// Nodes with children get the heading row (style 2) showing their count, the others the
// leaf row (style 1).
class TestStyledRows : public CTreeViewWidgetMgr {
public:
    explicit TestStyledRows(IPMUnknown* boss) : CTreeViewWidgetMgr(boss, 0) {}

    bool16 ApplyNodeIDToWidget(const NodeID& node, IControlView* row, int32 depth) override
    {
        // The base class prepares the row first; if it refuses, the texts are left alone and the
        // refusal is passed on.
        if (!CTreeViewWidgetMgr::ApplyNodeIDToWidget(node, row, depth)) return kFalse;
        SetNodeName(row, node.GetKey(), kRowNameWidget);
        const int32 children = ChildCount(node);
        // Only the heading row has a kRowCountWidget. This condition has to stay the same as the
        // one in GetWidgetTypeForNode(), so that the count is set only on rows that can show it.
        if (children > 0)
            SetNodeName(row, PMString(std::to_string(children) + " below", PMString::kDontTranslateDuringCall),
                        kRowCountWidget);
        return kTrue;
    }

protected:
    // The numbers 1 and 2 are the link to GetWidgetTypeForNode(); a style returned there must be
    // registered here.
    void RegisterStyles() override
    {
        RegisterStyleWidget(1, kStyledLeafRowRsrc, kUITestPluginID);
        RegisterStyleWidget(2, kStyledHeadingRowRsrc, kUITestPluginID);
    }
    // Worked out from the current data, so a node that goes from no child to one changes from
    // style 1 to style 2 when the tree asks again.
    int32 GetWidgetTypeForNode(const NodeID& node) const override { return ChildCount(node) > 0 ? 2 : 1; }

private:
    // The adapter is on the same boss as this manager. Without one every node counts as a leaf and
    // gets style 1.
    int32 ChildCount(const NodeID& node) const
    {
        InterfacePtr<ITreeViewHierarchyAdapter> adapter(this, IID_ITREEVIEWHIERARCHYADAPTER);
        return adapter ? adapter->GetNumChildren(node) : 0;
    }
};

// The ID chooses the class: the cancel ID gives a cancel button, while all others, OK included,
// give a plain button.
ViewWidget Button(WidgetID id, ViewFrame frame, const char* title)
{
    return {.fClass = id == kCancelButtonWidgetID ? kCancelButtonWidgetBoss : kButtonWidgetBoss,
            .fID = id,
            .fFrame = frame,
            .fText = title};
}

// A dialog with one of many kinds of widget, used with TestDialogController and
// TestDialogObserver. The four widgets in kWatchedTestWidgets are among its children, so removing
// one here means changing that table too.
ViewWidget TestDialogView()
{
    // Members that are not named keep their defaults, and those named must follow the order of
    // their declaration. Frames are relative to the parent: the first radio button at (10,20) in a
    // group at (10,100) lies at (20,120) in the dialog.
    return {
        .fClass = kTestDialogBoss,
        .fID = WidgetID(0x75100),
        .fFrame = {0, 0, 420, 400},
        .fText = "Test Dialog",
        .fChildren = {
            {.fClass = kStaticTextWidgetBoss, .fID = kNameLabelWidget, .fFrame = {10, 10, 190, 30}, .fText = "Name"},
            {.fClass = kEditBoxWidgetBoss,
             .fID = kNameEditWidget,
             .fFrame = {200, 10, 410, 30},
             .fText = "initial",
             .fTextTranslatable = false},
            {.fClass = kPasswordEditBoxWidgetBoss,
             .fID = kPasswordWidget,
             .fFrame = {200, 40, 410, 60},
             .fText = "secret",
             .fTextTranslatable = false},
            {.fClass = kNumberEditBoxWidgetBoss,
             .fID = kCountWidget,
             .fFrame = {200, 70, 300, 90},
             .fValue = 5,
             .fMinimum = 0,
             .fMaximum = 100},
            {.fClass = kTestClickPadBoss, .fID = kClickPadWidget, .fFrame = {310, 70, 410, 90}},
            {.fClass = kCheckBoxWidgetBoss, .fID = kFlagWidget, .fFrame = {10, 40, 190, 60}, .fText = "Flag"},
            {.fClass = kGroupPanelWidgetBoss,
             .fID = kChoicesGroupWidget,
             .fFrame = {10, 100, 380, 220},
             .fText = "Choices",
             .fChildren =
                 {
                     {.fClass = kRadioButtonWidgetBoss,
                      .fID = kRadioAWidget,
                      .fFrame = {10, 20, 170, 40},
                      .fText = "A",
                      .fValue = 2},
                     {.fClass = kRadioButtonWidgetBoss,
                      .fID = kRadioBWidget,
                      .fFrame = {10, 50, 170, 70},
                      .fText = "B"},
                     {.fClass = kDropDownListWidgetBoss,
                      .fID = kSizeDropDownWidget,
                      .fFrame = {180, 20, 360, 40},
                      .fItems = {"One", "Two", "-", "Three"},
                      .fSelected = 0},
                 }},
            {.fClass = kVScrollBarWidgetBoss,
             .fID = kScrollWidget,
             .fFrame = {390, 100, 406, 220},
             .fValue = 10,
             .fMinimum = 0,
             .fMaximum = 100},
            {.fClass = kListBoxWidgetBoss,
             .fID = kColourListWidget,
             .fFrame = {10, 230, 200, 330},
             .fItems = {"Red", "Green", "Blue"}},
            {.fClass = kComboBoxWidgetBoss, .fID = kComboWidget, .fFrame = {210, 230, 410, 250}, .fItems = {"x", "y"}},
            {.fClass = kSeparatorWidgetBoss, .fID = kSeparatorWidget, .fFrame = {10, 340, 410, 342}},
            Button(kCancelButtonWidgetID, {230, 360, 310, 380}, "Cancel"),
            Button(kOKButtonWidgetID, {320, 360, 400, 380}, "OK"),
        }};
}

// The tabs and the preferences page differ only in ID and title. Their size of 470 by 380 is that
// of the group panel in SelectableDialogView(): 630 - 160 and 420 - 40.
ViewWidget TabView(WidgetID id, const char* title)
{
    return {.fClass = kTestTabPanelBoss,
            .fID = id,
            .fFrame = {0, 0, 470, 380},
            .fText = title,
            .fTextTranslatable = false,
            .fChildren = {{.fClass = kEditBoxWidgetBoss, .fID = kTabEditWidget, .fFrame = {10, 10, 200, 30}}}};
}

// The list, the title and the group panel carry the IDs of the selectable dialog's own parts, not
// test IDs. The group panel is left empty here, as the tabs come from separate resources.
ViewWidget SelectableDialogView()
{
    return {
        .fClass = kTestSelectableDialogBoss,
        .fID = WidgetID(0x75300),
        .fFrame = {0, 0, 640, 480},
        .fText = "Field Options",
        .fChildren = {
            {.fClass = kListBoxWidgetBoss, .fID = kSelectableDialogSelectionListWidgetID, .fFrame = {10, 10, 150, 420}},
            {.fClass = kStaticTextWidgetBoss, .fID = kSelectableDialogTitleWidgetID, .fFrame = {160, 10, 630, 30}},
            {.fClass = kGenericPanelWidgetBoss,
             .fID = kSelectableDialogGroupPanelWidgetID,
             .fFrame = {160, 40, 630, 420}},
            Button(kCancelButtonWidgetID, {450, 440, 530, 460}, "Cancel"),
            Button(kOKButtonWidgetID, {540, 440, 620, 460}, "OK"),
        }};
}

// Collects everything the plug-in declares. It is handed to the plug-in as a function, so the
// table is built when it is first asked for.
const PlugInResources& TestResources()
{
    // Initialised by position, so the three empty lists between the bosses and the views have to
    // stay to keep the views in their place. A boss entry gives the class, its parent class and
    // the interfaces it adds or replaces; kInvalidClass stands where there is no parent. A view
    // entry gives the resource ID, a name that is empty throughout, and the view.
    static const PlugInResources resources{
        kUITestPluginID,
        "ui test",
        {
            {kTestDialogBoss,
             kDialogBoss,
             {{IID_IDIALOGCONTROLLER, kTestDialogControllerImpl}, {IID_IOBSERVER, kTestDialogObserverImpl}}},
            {kTestRuntimeDialogBoss,
             kDialogBoss,
             {{IID_IDIALOGCONTROLLER, kTestRuntimeControllerImpl},
              {IID_IOBSERVER, kTestRuntimeObserverImpl},
              {IID_IINTDATA, kIntDataImpl}}},
            {kTestClickPadBoss,
             kDVControlWidgetBoss,
             {{IID_IEVENTHANDLER, kTestClickHandlerImpl},
              {IID_ITIP, kTestTipImpl},
              {IID_ICURSORPROVIDER, kTestCursorProviderImpl}}},
            {kTestSelectableDialogBoss,
             kSelectableDialogBoss,
             {{IID_IDIALOGCREATOR, kTestSelectableCreatorImpl}, {IID_IK2SERVICEPROVIDER, kTestProviderImpl}}},
            {kTestTabABoss,
             kInvalidClass,
             {{IID_IK2SERVICEPROVIDER, kTestProviderImpl}, {IID_IPANELCREATOR, kTestTabCreatorImpl}}},
            {kTestTabBBoss,
             kInvalidClass,
             {{IID_IK2SERVICEPROVIDER, kTestProviderImpl}, {IID_IPANELCREATOR, kTestTabCreatorImpl}}},
            {kTestTabCBoss,
             kInvalidClass,
             {{IID_IK2SERVICEPROVIDER, kTestProviderImpl}, {IID_IPANELCREATOR, kTestTabCreatorImpl}}},
            {kTestPreferencesPageCreatorBoss,
             kInvalidClass,
             {{IID_IK2SERVICEPROVIDER, kTestProviderImpl}, {IID_IPANELCREATOR, kTestTabCreatorImpl}}},
            {kTestTabPanelBoss,
             kGenericPanelWidgetBoss,
             {{IID_IDIALOGCONTROLLER, kTestTabControllerImpl}, {IID_IOBSERVER, kTestTabObserverImpl}}},
            {kTestPanelBoss, kPalettePanelWidgetBoss, {{IID_ICONTROLVIEW, kTestPanelViewImpl}}},
            {kTestActingPanelBoss, kPalettePanelWidgetBoss, {{IID_IOBSERVER, kTestActingPanelObserverImpl}}},
            {kTestPanelRegisterBoss,
             kInvalidClass,
             {{IID_IK2SERVICEPROVIDER, kTestProviderImpl}, {IID_IPANELREGISTER, kTestPanelRegisterImpl}}},
            {kTestTreeBoss, kTreeViewWidgetBoss, {{IID_ITREEVIEWHIERARCHYADAPTER, kTestTreeAdapterImpl}}},
            {kTestFocusClickPadBoss, kDVControlWidgetBoss, {{IID_IEVENTHANDLER, kTestFocusHandlerImpl}}},
            {kTestFocusTabPadBoss,
             kDVControlWidgetBoss,
             {{IID_IEVENTHANDLER, kTestFocusHandlerImpl},
              {IID_ICURSORPROVIDER, kTestPadCursorImpl},
              {IID_ICURSORREGION, kTestHalfCursorRegionImpl}}},
            {kTestStyledTreeBoss,
             kTreeViewWidgetBoss,
             {{IID_ITREEVIEWHIERARCHYADAPTER, kTestTreeAdapterImpl}, {IID_ITREEVIEWWIDGETMGR, kTestStyledRowsImpl}}},
        },
        {},
        {},
        {},
        {
            {kTestDialogRsrc, "", TestDialogView()},
            {kRuntimeDialogRsrc,
             "",
             {.fClass = kTestRuntimeDialogBoss,
              .fID = WidgetID(0x75200),
              .fFrame = {0, 0, 300, 260},
              .fText = "Empty",
              .fChildren = {Button(kCancelButtonWidgetID, {110, 230, 190, 250}, "Cancel"),
                            Button(kOKButtonWidgetID, {200, 230, 280, 250}, "OK")}}},
            {kSelectableDialogRsrc, "", SelectableDialogView()},
            {kTabARsrc, "", TabView(kTabAWidget, "Tab A")},
            {kTabBRsrc, "", TabView(kTabBWidget, "Tab B")},
            {kTabCRsrc, "", TabView(kTabCWidget, "Tab C")},
            {kPreferencesPageRsrc, "", TabView(kPreferencesPageWidget, "Test Page")},
            {kTestPanelRsrc,
             "",
             {.fClass = kTestPanelBoss,
              .fID = WidgetID(0x75400),
              .fFrame = {0, 0, 220, 200},
              .fText = "Panel",
              .fChildren = {{.fClass = kEditBoxWidgetBoss, .fID = WidgetID(0x75401), .fFrame = {10, 10, 200, 30}}}}},
            {kTestTreeDialogRsrc,
             "",
             {.fClass = kDialogBoss,
              .fID = WidgetID(0x75500),
              .fFrame = {0, 0, 300, 340},
              .fText = "Tree",
              .fChildren = {{.fClass = kTestTreeBoss, .fID = kTreeWidget, .fFrame = {10, 10, 290, 290}},
                            Button(kCancelButtonWidgetID, {110, 310, 190, 330}, "Cancel"),
                            Button(kOKButtonWidgetID, {200, 310, 280, 330}, "OK")}}},
            {kFocusDialogRsrc,
             "",
             {.fClass = kDialogBoss,
              .fID = WidgetID(0x75600),
              .fFrame = {0, 0, 300, 200},
              .fText = "Focus",
              .fChildren =
                  {{.fClass = kEditBoxWidgetBoss, .fID = kFocusFirstEditWidget, .fFrame = {10, 10, 290, 30}},
                   {.fClass = kTestFocusClickPadBoss, .fID = kFocusClickPadWidget, .fFrame = {10, 40, 290, 60}},
                   {.fClass = kTestFocusTabPadBoss, .fID = kFocusTabPadWidget, .fFrame = {10, 70, 290, 90}},
                   {.fClass = kEditBoxWidgetBoss, .fID = kFocusLastEditWidget, .fFrame = {10, 100, 290, 120}},
                   Button(kOKButtonWidgetID, {200, 170, 280, 190}, "OK")}}},
            {kStyledTreeDialogRsrc,
             "",
             {.fClass = kDialogBoss,
              .fID = WidgetID(0x75700),
              .fFrame = {0, 0, 300, 340},
              .fText = "Styled Tree",
              .fChildren = {{.fClass = kTestStyledTreeBoss, .fID = kStyledTreeWidget, .fFrame = {10, 10, 290, 290}},
                            Button(kOKButtonWidgetID, {200, 310, 280, 330}, "OK")}}},
            {kBookPanelDialogRsrc,
             "",
             {.fClass = kDialogBoss,
              .fID = WidgetID(0x75800),
              .fFrame = {0, 0, 300, 240},
              .fText = "Book",
              .fChildren = {{.fClass = kGroupPanelWidgetBoss,
                             .fID = WidgetID(0x75803),
                             .fFrame = {0, 0, 300, 200},
                             .fChildren = {{.fClass = kBookListWidgetBoss,
                                            .fID = kBookListWidget,
                                            .fFrame = {10, 10, 290, 190}}}},
                            {.fClass = kButtonWidgetBoss,
                             .fID = kBookMenuButtonWidget,
                             .fFrame = {10, 210, 90, 230},
                             .fText = "Menu",
                             .fTargetWidget = kBookListWidget}}}},
            {kTreeSelectableDialogRsrc,
             "",
             {.fClass = kSelectableDialogBoss,
              .fID = WidgetID(0x75900),
              .fFrame = {0, 0, 640, 480},
              .fText = "Tree Options",
              .fChildren = {{.fClass = kSelectableDialogTreeViewWidgetBoss,
                             .fID = kSelectableDialogSelectionListWidgetID,
                             .fFrame = {10, 10, 150, 420}},
                            {.fClass = kStaticTextWidgetBoss,
                             .fID = kSelectableDialogTitleWidgetID,
                             .fFrame = {160, 10, 630, 30}},
                            {.fClass = kGenericPanelWidgetBoss,
                             .fID = kSelectableDialogGroupPanelWidgetID,
                             .fFrame = {160, 40, 630, 420}},
                            Button(kCancelButtonWidgetID, {450, 440, 530, 460}, "Cancel"),
                            Button(kOKButtonWidgetID, {540, 440, 620, 460}, "OK")}}},
            {kStyledLeafRowRsrc,
             "",
             {.fClass = kTreeNodeWidgetBoss,
              .fID = kInvalidWidgetID,
              .fFrame = {0, 0, 280, 16},
              .fChildren = {{.fClass = kStaticTextWidgetBoss, .fID = kRowNameWidget, .fFrame = {20, 0, 200, 16}}}}},
            {kStyledHeadingRowRsrc,
             "",
             {.fClass = kTreeNodeWidgetBoss,
              .fID = kInvalidWidgetID,
              .fFrame = {0, 0, 280, 24},
              .fChildren = {{.fClass = kStaticTextWidgetBoss, .fID = kRowNameWidget, .fFrame = {4, 4, 180, 20}},
                            {.fClass = kStaticTextWidgetBoss, .fID = kRowCountWidget, .fFrame = {190, 4, 276, 20}}}}},
            {kNotesDialogRsrc,
             "",
             {.fClass = kDialogBoss,
              .fID = WidgetID(0x75A00),
              .fFrame = {0, 0, 300, 120},
              .fText = "Notes",
              .fChildren = {{.fClass = kMultilineEditBoxWidgetBoss, .fID = kNotesWidget, .fFrame = {10, 10, 290, 50}},
                            Button(kCancelButtonWidgetID, {110, 90, 190, 110}, "Cancel"),
                            Button(kOKButtonWidgetID, {200, 90, 280, 110}, "OK")}}},
            {kActingPanelRsrc,
             "",
             {.fClass = kTestActingPanelBoss,
              .fID = WidgetID(0x75B00),
              .fFrame = {0, 0, 220, 80},
              .fText = "Acting",
              .fChildren = {{.fClass = kEditBoxWidgetBoss, .fID = kActingBoxWidget, .fFrame = {10, 10, 200, 30}},
                            Button(kActingButtonWidget, {10, 40, 90, 60}, "Apply")}}},
        },
    };
    // The table is static, so the reference stays good after the call and later calls return the
    // same object.
    return resources;
}

class UITestPlugInObject : public PlugIn {
public:
    // Passes the addresses of the function and of the factory list; nothing is read from either in
    // this line.
    UITestPlugInObject() : PlugIn(&TestResources, &PlugInFactoryList) {}
};

}  // namespace

// Each line ties a class to the ID that the boss entries use for it. The classes are in an unnamed
// namespace and can be named only in this translation unit, so the registrations have to stay
// here. TestPanelView alone uses the persistent form.
REGISTER_IMPLEMENTATION(TestDialogController, kTestDialogControllerImpl)
REGISTER_IMPLEMENTATION(TestDialogObserver, kTestDialogObserverImpl)
REGISTER_IMPLEMENTATION(TestRuntimeController, kTestRuntimeControllerImpl)
REGISTER_IMPLEMENTATION(TestRuntimeObserver, kTestRuntimeObserverImpl)
REGISTER_IMPLEMENTATION(TestClickHandler, kTestClickHandlerImpl)
REGISTER_IMPLEMENTATION(TestTip, kTestTipImpl)
REGISTER_IMPLEMENTATION(TestCursorProvider, kTestCursorProviderImpl)
REGISTER_IMPLEMENTATION(TestProvider, kTestProviderImpl)
REGISTER_IMPLEMENTATION(TestTabCreator, kTestTabCreatorImpl)
REGISTER_IMPLEMENTATION(TestSelectableCreator, kTestSelectableCreatorImpl)
REGISTER_IMPLEMENTATION(TestTabController, kTestTabControllerImpl)
REGISTER_IMPLEMENTATION(TestTabObserver, kTestTabObserverImpl)
REGISTER_PERSISTENT_IMPLEMENTATION(TestPanelView, kTestPanelViewImpl)
REGISTER_IMPLEMENTATION(TestPanelRegister, kTestPanelRegisterImpl)
REGISTER_IMPLEMENTATION(TestTreeAdapter, kTestTreeAdapterImpl)
REGISTER_IMPLEMENTATION(TestFocusHandler, kTestFocusHandlerImpl)
REGISTER_IMPLEMENTATION(TestPadCursor, kTestPadCursorImpl)
REGISTER_IMPLEMENTATION(TestActingPanelObserver, kTestActingPanelObserverImpl)
REGISTER_IMPLEMENTATION(TestHalfCursorRegion, kTestHalfCursorRegionImpl)
REGISTER_IMPLEMENTATION(TestStyledRows, kTestStyledRowsImpl)

PlugIn* UITestPlugIn()
{
    // One object for the whole process, made on the first call. UITest::SetUp() passes this same
    // object to every host it starts, so state kept in it would carry over from test to test.
    static UITestPlugInObject plugIn;
    return &plugIn;
}

std::vector<std::string>& UITestLog()
{
    // Emptied by UITest::SetUp() before the host starts, so lines written during the start are
    // already there when a test begins. A test that wants only later lines has to clear the log
    // itself.
    static std::vector<std::string> log;
    return log;
}

std::map<std::string, std::vector<std::string>>& UITestTree()
{
    // The fixture does not empty this map, so entries last into the next test. Assigning a whole
    // new map, as the tree tests do first, removes them; operator[] changes one entry and keeps
    // the others.
    static std::map<std::string, std::vector<std::string>> tree;
    return tree;
}

std::vector<RuntimeWidget>& UITestRuntimeWidgets()
{
    // Read when the run-time dialog attaches and again when it detaches. It also outlives a test,
    // so a test assigns its full list before it opens the dialog.
    static std::vector<RuntimeWidget> widgets;
    return widgets;
}
