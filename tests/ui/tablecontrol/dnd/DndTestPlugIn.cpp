#include "DndTestPlugIn.h"

#include "drawing/DrawingIDs.h"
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

InterfaceFactory*& TestFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kDndTestPluginID{0x79b00};
constexpr ClassID kDragWatchBoss{0x79b10};
constexpr ImplementationID kDragWatchImpl{0x79b11};

class DragWatchObserver : public CObserver {
public:
    explicit DragWatchObserver(IPMUnknown* boss) : CObserver(boss) {}

    void Update(MessageID message, ISubject*, PMIID, void* changedBy) override
    {
        auto* controller = static_cast<IDragDropController*>(changedBy);
        if (message != kDragStateChangedMessage || !controller || controller->GetTarget()) return;
        // The start: no target yet (the end is told with the drag's target, or none at all
        // when nothing was dragged, which the hook may see twice and must bear).
        if (DragStartHook()) DragStartHook()();
    }
};

TZ_DEFINE_IMPLEMENTATION_(TestFactoryList, DragWatchObserver, kDragWatchImpl, nullptr)

const PlugInResources& Resources()
{
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kDndTestPluginID;
        r.fName = "table drag test";
        r.fClasses = {{kDragWatchBoss, kInvalidClass, {{IID_IOBSERVER, kDragWatchImpl}}}};
        return r;
    }();
    return resources;
}

class TestPlugIn : public PlugIn {
public:
    TestPlugIn() : PlugIn(&Resources, &TestFactoryList) {}
};

IObserver*& Watching()
{
    static IObserver* observer = nullptr;
    return observer;
}

}  // namespace

PlugIn* DndTestPlugIn()
{
    static TestPlugIn plugIn;
    return &plugIn;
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
    if (session && Watching()) session->DetachObserver(Watching(), IID_IDRAGDROPSTATEPROTOCOL);
    if (Watching()) Watching()->Release();
    Watching() = nullptr;
    DragStartHook() = nullptr;
}
