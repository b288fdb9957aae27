/*
 * Lets a test act at the moment a drag starts, and offers a drag source of page items. A DragWatch
 * creates the observer and attaches it to the session; when a drag state message arrives with a
 * controller that has no target, the observer runs the hook in DragStartHook(). The observer
 * pointer, the item list and the hook are process-wide statics; the DragWatch destructor resets
 * the pointer and the hook but leaves the list as it is.
 */
#include "DndTestPlugIn.h"

#include "drawing/CDragDropSource.h"
#include "drawing/DrawingIDs.h"
#include "drawing/IPMDataObject.h"
#include "ui/UIIDs.h"
#include "drawing/IDragDropController.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/ISubject.h"

namespace {

InterfaceFactory*& DndTestPlugInTestFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kDndTestPluginID{0x79b00};
constexpr ClassID kDragWatchBoss{0x79b10};
constexpr ImplementationID kDragWatchImpl{0x79b11};
constexpr ClassID kListPageItemsBoss{0x79b12};
constexpr ImplementationID kListPageItemsSourceImpl{0x79b13};

// A list box that drags page items (their list only).
class ListPageItemsSource : public CDragDropSource {
public:
    explicit ListPageItemsSource(IPMUnknown* boss) : CDragDropSource(boss) {}

    // Reads the list when the drag collects its content, so a test fills ListedPageItems() before
    // it drags. Without a controller or a new item it adds nothing and answers kFalse.
    bool16 DoAddDragContent(IDragDropController* controller) override
    {
        IPMDataObject* item = controller ? controller->AddDragItem() : nullptr;
        if (!item) return kFalse;
        FlavorData data;
        data.fItems = ListedPageItems();
        item->SetFlavorData(kPageItemFlavor, data);
        return kTrue;
    }
};

class DragWatchObserver : public CObserver {
public:
    explicit DragWatchObserver(IPMUnknown* boss) : CObserver(boss) {}

    void Update(MessageID message, ISubject*, PMIID, void* changedBy) override
    {
        auto* controller = static_cast<IDragDropController*>(changedBy);
        // The message is tested first, because the cast above gives a usable controller just for a
        // drag state change.
        if (message != kDragStateChangedMessage || !controller || controller->GetTarget()) return;
        // The start: no target yet (the end is told with the drag's target, or none at all
        // when nothing was dragged, which the hook may see twice and must bear).
        if (DragStartHook()) DragStartHook()();
    }
};

TZ_DEFINE_IMPLEMENTATION_(DndTestPlugInTestFactoryList, DragWatchObserver, kDragWatchImpl, nullptr)
TZ_DEFINE_IMPLEMENTATION_(DndTestPlugInTestFactoryList, ListPageItemsSource, kListPageItemsSourceImpl, nullptr)

const PlugInResources& DndTestPlugInResources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kDndTestPluginID;
        r.fName = "table drag test";
        r.fClasses = {{kDragWatchBoss, kInvalidClass, {{IID_IOBSERVER, kDragWatchImpl}}},
                      {kListPageItemsBoss,
                       kInvalidClass,
                       {{IID_ILISTBOXCONTROLLER, kListBoxControllerImpl},
                        {IID_IDRAGDROPSOURCE, kListPageItemsSourceImpl}}}};
        return r;
    }();
    return resources;
}

class DndTestPlugInTestPlugIn : public PlugIn {
public:
    DndTestPlugInTestPlugIn() : PlugIn(&DndTestPlugInResources, &DndTestPlugInTestFactoryList) {}
};

// Holds the one reference taken by the DragWatch constructor. There is a single slot, so one
// DragWatch lives at a time.
IObserver*& Watching()
{
    static IObserver* observer = nullptr;
    return observer;
}

}  // namespace

PlugIn* DndTestPlugIn()
{
    static DndTestPlugInTestPlugIn plugIn;
    return &plugIn;
}

UIDList& ListedPageItems()
{
    static UIDList items;
    return items;
}

IPMUnknown* NewListPageItemsSource()
{
    return CreateObject(kListPageItemsBoss, IID_IDRAGDROPSOURCE);
}

std::function<void()>& DragStartHook()
{
    static std::function<void()> hook;
    return hook;
}

DragWatch::DragWatch()
{
    Watching() = static_cast<IObserver*>(CreateObject(kDragWatchBoss, IID_IOBSERVER));
    InterfacePtr<ISubject> session(GetExecutionContextSession(), IID_ISUBJECT);
    if (session && Watching()) session->AttachObserver(Watching(), IID_IDRAGDROPSTATEPROTOCOL);
}

DragWatch::~DragWatch()
{
    InterfacePtr<ISubject> session(GetExecutionContextSession(), IID_ISUBJECT);
    // Detached before its reference is released, so that the session is not left with a pointer to
    // a freed observer.
    if (session && Watching()) session->DetachObserver(Watching(), IID_IDRAGDROPSTATEPROTOCOL);
    if (Watching()) Watching()->Release();
    Watching() = nullptr;
    // A hook may capture a test's locals by reference, so it must not outlast the test.
    DragStartHook() = nullptr;
}
