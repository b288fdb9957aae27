/*
 * Builds a test plug-in of canvases, drag sources and targets, suppressed-UI providers, a layout
 * flavour helper and an action, steered and read back through shared statics. TestResources ties
 * class IDs to implementation IDs, and the REGISTER_IMPLEMENTATION lines tie those to the C++
 * classes, so an ID has to agree in both places. Tests set CanvasBehaviours, DragSourceFlavor,
 * DragSourceItems and SuppressionOf before acting; the objects read them when called and append to
 * CanvasDraws, DragLog and HeardChanges. This state lives for the whole process, so what one test
 * sets has to be put back before the next relies on defaults.
 */
#include "CanvasTestPlugIn.h"

#include "actions/CActionComponent.h"
#include "actions/ISuppressedUI.h"
#include "drawing/CDataExchangeHandlerFor.h"
#include "drawing/CDragDropSource.h"
#include "drawing/CDragDropTarget.h"
#include "drawing/CDragDropTargetFlavorHelper.h"
#include "drawing/DataObjectIterator.h"
#include "drawing/IDisplayList.h"
#include "drawing/IDragDropController.h"
#include "drawing/IGraphicsPort.h"
#include "drawing/IInterfaceFonts.h"
#include "drawing/IPMDataObject.h"
#include "drawing/IViewPort.h"
#include "drawing/PNGIcon.h"
#include "drawing/StringUtils.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "layout/IPasteboardUtils.h"
#include "layout/ISpread.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "ui/AGMGraphicsContext.h"
#include "ui/CEventHandler.h"
#include "ui/DVControlView.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/MouseTracking.h"
#include "ui/UIIDs.h"

#include <cstdio>
#include <stdexcept>

DEFINE_PLUGIN_FACTORY_LIST()

namespace {

constexpr ClassID kTestCanvasBoss{0x78010};
constexpr ClassID kTestDragSourceBoss{0x78011};
constexpr ClassID kTestDropTargetBoss{0x78012};
constexpr ClassID kTestSuppressAProviderBoss{0x78013};
constexpr ClassID kTestSuppressBProviderBoss{0x78014};
constexpr ClassID kTestLayoutHelperBoss{0x78015};
constexpr ClassID kTestHelperHandlerBoss{0x78016};

constexpr ImplementationID kTestCanvasViewImpl{0x78020};
constexpr ImplementationID kTestDragSourceImpl{0x78021};
constexpr ImplementationID kTestDropTargetImpl{0x78022};
constexpr ImplementationID kNotingObserverImpl{0x78023};
constexpr ImplementationID kTestSuppressedUIImpl{0x78024};
constexpr ImplementationID kTestProviderImpl{0x78025};
constexpr ImplementationID kTestLayoutHelperImpl{0x78026};
constexpr ImplementationID kTestHelperHandlerImpl{0x78027};
constexpr ImplementationID kCanvasActionImpl{0x78028};
// These two count on from the ranges above, classes from 0x78016 and implementations from 0x78028.
// A new ID must not reuse one from either range, nor the boss IDs 0x78001 and 0x78002 in the
// header.
constexpr ClassID kTestRedrawingCanvasBoss{0x78017};
constexpr ImplementationID kTestRedrawingHandlerImpl{0x78029};

// Lower case and unpadded, so 0x78101 reads "0x78101" and zero reads "0x0"; expected strings in
// tests must be written the same way. The longest result has ten characters and fits the buffer
// with its terminator.
std::string Hex(uint32 value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value));
    return text;
}

// %g drops trailing zeros and keeps six significant digits: 12.5 and 40 give "(12.5,40)".
// Coordinates that differ past the sixth digit therefore read alike in the logs.
std::string PointText(const PMPoint& point)
{
    char text[48];
    std::snprintf(text, sizeof text, "(%g,%g)", ToDouble(point.X()), ToDouble(point.Y()));
    return text;
}

// The owner-drawn view every canvas has: a framed, filled box with its name and an icon.
class TestCanvasView : public DVControlView {
public:
    explicit TestCanvasView(IPMUnknown* boss) : DVControlView(boss) {}

    // The draw is noted before anything is drawn, so a canvas that throws or leaves states saved
    // still has its entry in CanvasDraws.
    void Draw(IViewPort* viewPort, const RectRegion* update) override
    {
        // What the port holds as the widget starts: nothing saved, whatever the widget before did.
        InterfacePtr<IDisplayList> list(viewPort, IID_IDISPLAYLIST);
        // A draw with no update region on a port with nothing saved reads "0x78101 none depth 0".
        // A depth of -1 means the port has no display list, which keeps that case apart from an
        // empty stack.
        CanvasDraws().push_back(Hex(GetWidgetID().Get()) + " " + (update ? update->ToString() : "none") + " depth " +
                                std::to_string(list ? list->GetSaveDepth() : -1));
        AGMGraphicsContext context(viewPort, this, update);
        IGraphicsPort* port = context.GetGraphicsPort();
        const PMRect box = GetBBox();
        // Looked up with find, because operator[] would add an entry for a canvas no test has set.
        // A missing entry draws normally, as kDraw does.
        const auto behaviour = CanvasBehaviours().find(GetWidgetID());
        // Returns with two saved states and an origin shifted by 500 each way. If the host did not
        // undo this, a widget drawn later on the same port would note a depth above zero and land
        // far off.
        if (behaviour != CanvasBehaviours().end() && behaviour->second == CanvasBehaviour::kLeaveSaved) {
            port->gsave();
            port->gsave();
            port->translate(500, 500);
            return;
        }
        port->gsave();
        // Thrown after the gsave, so the exception leaves one unmatched state behind for the host
        // to clean up as well.
        if (behaviour != CanvasBehaviours().end() && behaviour->second == CanvasBehaviour::kThrow)
            throw std::runtime_error("the canvas broke");
        port->setrgbcolor(0.9, 0.9, 0.9);
        port->rectpath(box.Left(), box.Top(), box.Width(), box.Height());
        port->fill();
        port->setrgbcolor(0, 0, 0);
        port->setlinewidth(1);
        // The line is one unit wide and centred on its path, so the path is inset by half a unit
        // to keep the frame inside the box. For a box from 10 to 110 the path runs from 10.5 to
        // 109.5 and the stroke covers exactly 10 to 110.
        port->rectpath(box.Left() + 0.5, box.Top() + 0.5, box.Width() - 1, box.Height() - 1);
        port->stroke();
        InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
        StringUtils::PMDrawString(&context, PMPoint(box.Left() + 4, box.Bottom() - 6), PMString("Canvas"),
                                  fonts->GetFontInfo(kInterfaceFontSmall), 55);
        PNGIcon icon;
        icon.LoadIcon(PluginID(0x16401), RsrcID(1));
        // A 16 by 16 square set 4 in from the top right corner: with a right edge of 110 and a top
        // of 10 it spans 90 to 106 across and 14 to 30 down. The enabled state is passed on, so a
        // disabled canvas can show its icon differently.
        icon.Draw(viewPort, PMRect(box.Right() - 20, box.Top() + 4, box.Right() - 4, box.Top() + 20), kFalse,
                  IsEnabled());
        port->grestore();
    }
};

// Handles the press on the redrawing canvas. It writes its markers to the same list that
// TestCanvasView::Draw writes to, so a test can read from the order which draws happened inside
// the press and which came after it.
class TestRedrawingHandler : public CEventHandler {
public:
    explicit TestRedrawingHandler(IPMUnknown* boss) : CEventHandler(boss) {}

    bool16 LButtonDn(IEvent* event) override
    {
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        CanvasDraws().push_back("pressed");
        view->ForceRedraw(nullptr, kTrue);
        // The answer is dropped on purpose: what counts is that the mouse is polled between the
        // two redraw requests, not whether the button is down.
        if (event->ShiftKeyDown()) IsMouseButtonDown();
        view->ForceRedraw(nullptr, kTrue);
        // Canvas B is marked but not asked to draw at once, unlike this view. The place of its
        // draw relative to "handled" shows when marked areas are painted.
        if (IControlView* b = Sibling(view.get(), kCanvasBWidget)) b->Invalidate();
        CanvasDraws().push_back("handled");
        return kTrue;
    }

private:
    // Goes up to the parent and searches its panel for the ID. A view without a parent, or a
    // parent that is no panel, gives null, so the caller has to check.
    static IControlView* Sibling(IControlView* view, const WidgetID& id)
    {
        InterfacePtr<IWidgetParent> parent(view, IID_IWIDGETPARENT);
        InterfacePtr<IPanelControlData> panel(parent ? parent->GetParent() : nullptr, IID_IPANELCONTROLDATA);
        return panel ? panel->FindWidget(id) : nullptr;
    }
};

// Offers one item in whatever flavour and with whatever document items the test has set. Both are
// read as the drag starts, so a test can change them between two drags without making the dialog
// again.
class TestDragSource : public CDragDropSource {
public:
    explicit TestDragSource(IPMUnknown* boss) : CDragDropSource(boss) {}

    void DoMakeDragOutline(const PMPoint&, RectRegion& outline) const override
    {
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        const PMRect box = view->GetBBox();
        // The box is in window coordinates while the outline is wanted in global ones, so both
        // corners are converted before the region is built.
        outline = RectRegion(PMRect(view->WindowToGlobal(box.LeftTop()), view->WindowToGlobal(box.RightBottom())));
    }
    bool16 DoAddDragContent(IDragDropController* controller) override
    {
        const PMFlavor flavor = DragSourceFlavor();
        IDataExchangeHandler* handler = controller->QueryHandler(flavor);
        // Without a handler for the flavour the drag is declined before an item is added or a line
        // is logged, so a missing "source gives" line means it stopped here.
        if (!handler) return kFalse;
        controller->SetSourceHandler(handler);
        IPMDataObject* item = controller->AddDragItem();
        FlavorData hello;
        hello.fText = PMString("Hello");
        hello.fItems = DragSourceItems();
        item->SetFlavorData(flavor, hello);
        // Unicode text is offered as plain text too, with the same content, so a target that takes
        // just kTextFlavor can still accept the item. Other flavours are offered alone.
        if (flavor == kUnicodeTextFlavor) item->SetFlavorData(kTextFlavor, hello);
        DragLog().push_back("source gives " + FlavorName(flavor));
        return kTrue;
    }
    void DoDragEnd(bool16 dropped) override
    {
        DragLog().push_back(dropped ? "source: dropped" : "source: not dropped");
    }
};

// Serves both drop target widgets. Name puts the widget ID at the head of each line, as in "target
// 0x78104 leave", so a drag crossing from one to the other can be followed in DragLog. Whether a
// drag is accepted is left to the base class.
class TestDropTarget : public CDragDropTarget {
public:
    explicit TestDropTarget(IPMUnknown* boss) : CDragDropTarget(boss) {}

    void DoDragEnter(const PMPoint& where) override { DragLog().push_back(Name() + " enter " + PointText(where)); }
    void DoDragWithin(const PMPoint& where) override { DragLog().push_back(Name() + " within " + PointText(where)); }
    void DoDragLeave() override { DragLog().push_back(Name() + " leave"); }

protected:
    ErrorCode DoDrop(IDataExchangeHandler* handler, const PMPoint& where) override
    {
        const FlavorData& scrap = handler->GetScrap();
        std::string items;
        // The counts are added if either part is present, so two items without bytes read " with 2
        // items in 0 snippet bytes". A plain text drop ends after its point.
        if (!scrap.fItems.IsEmpty() || !scrap.fBytes.empty())
            items = " with " + std::to_string(scrap.fItems.Length()) + " items in " +
                    std::to_string(scrap.fBytes.size()) + " snippet bytes";
        DragLog().push_back(Name() + " drop " + FlavorName(handler->GetFlavor()) + " \"" + scrap.fText.GetUTF8String() +
                            "\" at " + PointText(where) + items);
        return kSuccess;
    }

private:
    std::string Name() const
    {
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        return "target " + Hex(view->GetWidgetID().Get());
    }
};

class NotingObserver : public CObserver {
public:
    explicit NotingObserver(IPMUnknown* boss) : CObserver(boss) {}

    void Update(MessageID message, ISubject*, PMIID protocol, void* changedBy) override
    {
        std::string heard = Hex(message.Get()) + " " + Hex(protocol.Get());
        // The drag's controller comes as the changer: what it holds while the observers hear.
        if (message == kDragStateChangedMessage && changedBy) {
            // changedBy is an untyped pointer and the cast checks nothing, so it must stay behind
            // the test for this message; with another message the changer may be of another type.
            auto* controller = static_cast<IDragDropController*>(changedBy);
            heard += controller->GetTargetHandler() ? " with a target handler" : "";
        }
        HeardChanges().push_back(heard);
    }
};

// One implementation for both providers. It looks into the test's lists at each question and keeps
// no copy, so a change to a list counts from the next question on. A null widget is neither
// disabled nor hidden.
class TestSuppressedUI : public CPMUnknown<ISuppressedUI> {
public:
    explicit TestSuppressedUI(IPMUnknown* boss) : CPMUnknown<ISuppressedUI>(boss) {}

    bool16 IsWidgetDisabled(const IControlView* widget) const override
    {
        return widget && Own().fDisabledWidgets.count(widget->GetWidgetID().Get());
    }
    bool16 IsWidgetHidden(const IControlView* widget) const override
    {
        return widget && Own().fHiddenWidgets.count(widget->GetWidgetID().Get());
    }
    bool16 IsActionDisabled(ActionID action) const override { return Own().fDisabledActions.count(action.Get()); }
    bool16 IsActionHidden(ActionID action) const override { return Own().fHiddenActions.count(action.Get()); }
    bool16 IsMenuDisabled(const PMString& menu) const override
    {
        // Menus are matched by their exact UTF-8 text, so a difference in case or spacing means no
        // match.
        return Own().fDisabledMenus.count(menu.GetUTF8String());
    }
    bool16 IsMenuHidden(const PMString& menu) const override { return Own().fHiddenMenus.count(menu.GetUTF8String()); }
    // There is nothing to reload, since no answer is cached.
    void ReloadSuppressedUI() override {}

private:
    // The boss this object sits on picks the slot: provider A reads slot 0 and provider B slot 1.
    // That is how two bosses share one class and still suppress different things.
    const Suppression& Own() const { return SuppressionOf(GetClass(this) == kTestSuppressAProviderBoss ? 0 : 1); }
};

// Shared by four bosses, which it tells apart by class ID to name the service they provide. Both
// suppressed-UI providers take the last return, and so would a new boss that uses this
// implementation without a branch of its own.
class TestProvider : public CServiceProvider {
public:
    explicit TestProvider(IPMUnknown* boss) : CServiceProvider(boss) {}

    ServiceID GetServiceID() const override
    {
        const ClassID cls = GetClass(this);
        if (cls == kTestLayoutHelperBoss) return kDragDropTargetFlavorHelperService;
        if (cls == kTestHelperHandlerBoss) return kDataExchangeHandlerService;
        return kSuppressedUIService;
    }
};

// Gives the test flavour a data exchange handler; TestDragSource declines a drag whose flavour has
// none.
class TestHelperHandler : public CDataExchangeHandlerFor {
public:
    explicit TestHelperHandler(IPMUnknown* boss) : CDataExchangeHandlerFor(boss, kTestHelperFlavor) {}
};

// Takes its flavour onto the layout, puts a frame there, then fails as a plug-in's drop
// can half-way.
class TestLayoutHelper : public CDragDropTargetFlavorHelper {
public:
    explicit TestLayoutHelper(IPMUnknown* boss) : CDragDropTargetFlavorHelper(boss) {}

    DragDropTargetResponse CouldAcceptTypes(const IDragDropTarget*, DataObjectIterator* items, const IDragDropSource*,
                                            IDragDropController*) const override
    {
        // Without an iterator there is nothing to inspect, and the drop is refused.
        return items ? items->FlavorExistsWithPriorityInAllObjects(kTestHelperFlavor) : kWontAcceptTargetResponse;
    }
    ErrorCode ProcessDragDropCommand(IDragDropTarget*, IDragDropController* controller, const PMPoint& where,
                                     const DragDropTargetResponse&) override
    {
        // A drag that cannot be read fails here, before the document is touched and without a log
        // line. The late failure below returns the same code, so DragLog is what tells the two
        // apart.
        if (controller->InternalizeDrag(kTestHelperFlavor) != kSuccess) return kFailure;
        Utils<ILayoutUIUtils> layout;
        InterfacePtr<IDocument> document(layout->QueryFrontDocument());
        Utils<IPasteboardUtils> pasteboard;
        const UIDRef spread = pasteboard->GetSpreadNearestPoint(::GetDataBase(document), where);
        InterfacePtr<ISpread> pages(spread, IID_ISPREAD);
        // The drop point chooses just the spread. The frame goes to that spread's first page, at a
        // fixed 40 by 40 rectangle, so a test knows its bounds wherever the drop landed.
        const UIDRef made = PageItemUtils::CreateSplineItem(
            PageItemUtils::GetPageItemParent(UIDRef(spread.GetDataBase(), pages->GetNthPageUID(0))),
            PMRect(10, 10, 50, 50));
        DragLog().push_back(made.GetDataBase() ? "helper made a frame, then failed" : "helper made nothing");
        return kFailure;
    }
};

class CanvasAction : public CActionComponent {
public:
    explicit CanvasAction(IPMUnknown* boss) : CActionComponent(boss) {}
};

// Reached through SuppressionOf, which keeps the index within these two.
Suppression gSuppressions[2];

ViewWidget Canvas(ClassID cls, WidgetID id, ViewFrame frame)
{
    return {.fClass = cls, .fID = id, .fFrame = frame};
}

// Built once on the first call and kept for the process, so the returned reference stays valid.
const PlugInResources& TestResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kCanvasTestPluginID;
        r.fName = "canvas test";
        // An entry names a class, the class it extends and the interfaces it adds. The drag
        // source, drop target and redrawing canvas extend kTestCanvasBoss, so they draw and note
        // their draws through TestCanvasView; kInvalidClass stands where nothing is extended.
        r.fClasses = {
            {kTestCanvasBoss, kDVControlWidgetBoss, {{IID_ICONTROLVIEW, kTestCanvasViewImpl}}},
            // Its press runs a drag to what lies under the release.
            {kTestDragSourceBoss,
             kTestCanvasBoss,
             {{IID_IDRAGDROPSOURCE, kTestDragSourceImpl}, {IID_IEVENTHANDLER, kDragEventHandlerImpl}}},
            {kTestDropTargetBoss, kTestCanvasBoss, {{IID_IDRAGDROPTARGET, kTestDropTargetImpl}}},
            {kTestRedrawingCanvasBoss, kTestCanvasBoss, {{IID_IEVENTHANDLER, kTestRedrawingHandlerImpl}}},
            {kNotingObserverBoss, kInvalidClass, {{IID_IOBSERVER, kNotingObserverImpl}}},
            {kTestSuppressAProviderBoss,
             kInvalidClass,
             {{IID_IK2SERVICEPROVIDER, kTestProviderImpl}, {IID_ISUPPRESSEDUI, kTestSuppressedUIImpl}}},
            {kTestSuppressBProviderBoss,
             kInvalidClass,
             {{IID_IK2SERVICEPROVIDER, kTestProviderImpl}, {IID_ISUPPRESSEDUI, kTestSuppressedUIImpl}}},
            {kTestLayoutHelperBoss,
             kInvalidClass,
             {{IID_IK2SERVICEPROVIDER, kTestProviderImpl}, {IID_IDRAGDROPTARGETFLAVORHELPER, kTestLayoutHelperImpl}}},
            {kTestHelperHandlerBoss,
             kInvalidClass,
             {{IID_IK2SERVICEPROVIDER, kTestProviderImpl}, {IID_IDATAEXCHANGEHANDLER, kTestHelperHandlerImpl}}},
            {kCanvasActionBoss, kInvalidClass, {{IID_IACTIONCOMPONENT, kCanvasActionImpl}}},
        };
        // Frames are left, top, right, bottom within the 240 by 200 dialog. The children do not
        // overlap, so a point belongs to at most one of them; the check box ends at 150 and the
        // redrawing canvas below it starts at 155.
        r.fViews = {{kCanvasDialogRsrc,
                     "",
                     {.fClass = kDialogBoss,
                      .fID = WidgetID(0x78100),
                      .fFrame = {0, 0, 240, 200},
                      .fText = "Canvases",
                      .fChildren = {
                          Canvas(kTestCanvasBoss, kCanvasAWidget, {10, 10, 110, 60}),
                          Canvas(kTestCanvasBoss, kCanvasBWidget, {10, 70, 110, 120}),
                          Canvas(kTestDragSourceBoss, kDragSourceWidget, {120, 10, 220, 60}),
                          Canvas(kTestDropTargetBoss, kDropTargetWidget, {120, 70, 220, 120}),
                          Canvas(kTestDropTargetBoss, kOtherTargetWidget, {10, 130, 110, 180}),
                          Canvas(kTestRedrawingCanvasBoss, kRedrawingCanvasWidget, {120, 155, 220, 195}),
                          {.fClass = kCheckBoxWidgetBoss,
                           .fID = kOptionWidget,
                           .fFrame = {120, 130, 220, 150},
                           .fText = "Option"},
                      }}}};
        return r;
    }();
    return resources;
}

class CanvasTestPlugInObject : public PlugIn {
public:
    CanvasTestPlugInObject() : PlugIn(&TestResources, &PlugInFactoryList) {}
};

}  // namespace

REGISTER_IMPLEMENTATION(TestCanvasView, kTestCanvasViewImpl)
REGISTER_IMPLEMENTATION(TestDragSource, kTestDragSourceImpl)
REGISTER_IMPLEMENTATION(TestDropTarget, kTestDropTargetImpl)
REGISTER_IMPLEMENTATION(NotingObserver, kNotingObserverImpl)
REGISTER_IMPLEMENTATION(TestSuppressedUI, kTestSuppressedUIImpl)
REGISTER_IMPLEMENTATION(TestProvider, kTestProviderImpl)
REGISTER_IMPLEMENTATION(TestLayoutHelper, kTestLayoutHelperImpl)
REGISTER_IMPLEMENTATION(TestHelperHandler, kTestHelperHandlerImpl)
REGISTER_IMPLEMENTATION(CanvasAction, kCanvasActionImpl)
REGISTER_IMPLEMENTATION(TestRedrawingHandler, kTestRedrawingHandlerImpl)

PlugIn* CanvasTestPlugIn()
{
    // Made on the first call and owned by this function; callers must not delete it.
    static CanvasTestPlugInObject plugIn;
    return &plugIn;
}

// Like the accessors below, returns a reference to a static made on first use, so callers change
// the one shared object in place and it exists whenever it is first asked for.
std::map<WidgetID, CanvasBehaviour>& CanvasBehaviours()
{
    static std::map<WidgetID, CanvasBehaviour> behaviours;
    return behaviours;
}

std::vector<std::string>& CanvasDraws()
{
    static std::vector<std::string> draws;
    return draws;
}

std::vector<std::string>& DragLog()
{
    static std::vector<std::string> log;
    return log;
}

uint32& DragSourceFlavor()
{
    static uint32 flavor = kUnicodeTextFlavor;
    return flavor;
}

UIDList& DragSourceItems()
{
    static UIDList items;
    return items;
}

std::vector<std::string>& HeardChanges()
{
    static std::vector<std::string> heard;
    return heard;
}

Suppression& SuppressionOf(int provider)
{
    // Any number but 0 means the second provider, so the index stays in range: SuppressionOf(7)
    // gives slot 1.
    return gSuppressions[provider == 0 ? 0 : 1];
}
