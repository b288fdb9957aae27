#include "TBUIEditBoxEventHandler.h"

#include "ITBPreferenceManager.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUITableCellEventHandler.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IEvent.h"
#include "ui/ITextControlData.h"
#include "ui/VirtualKey.h"

REGISTER_IMPLEMENTATION(TBUIEditBoxEventHandler, kTBUIEditBoxEventHandlerImpl)

namespace {

constexpr WidgetID kQuickSearchBox{0xe54b2};

bool IsLive(const IPMUnknown* box)
{
    InterfacePtr<IControlView> view(box, IID_ICONTROLVIEW);
    if (view && view->GetWidgetID() == kQuickSearchBox) return true;
    InterfacePtr<ITBPreferenceManager> settings(
        static_cast<ITBPreferenceManager*>(QuerySessionPreferences(IID_ITBPREFERENCEMANAGER)));
    bool16 live = kTrue;
    if (!settings || !settings->GetKeyValueAsBool(PMString("LiveQuickSearch"), live, PMString("Tabrova"))) return true;
    return live;
}

bool IsNavigationKey(const VirtualKey& key)
{
    for (const VirtualKey& navigation : {kVirtualReturnKey, kVirtualEnterKey, kVirtualHomeKey, kVirtualEndKey,
                                         kVirtualUpArrowKey, kVirtualDownArrowKey, kVirtualPageUpKey,
                                         kVirtualPageDownKey})
        if (key == navigation) return true;
    return false;
}

PMString Text(const IPMUnknown* box)
{
    InterfacePtr<ITextControlData> text(box, IID_ITEXTCONTROLDATA);
    return text ? text->GetString() : PMString();
}

}  // namespace

bool16 TBUIEditBoxEventHandler::KeyDown(IEvent* event)
{
    // A table's tracking loop is draining the queue: the key waits until the loop is over.
    if (TBUITableCellEventHandler::fFlushingEvents) return kFalse;
    const PMString before = Text(this);
    const bool16 handled = CIDEditBoxEventHandler::KeyDown(event);
    const bool tell = IsLive(this) ? Text(this) != before : event && IsNavigationKey(event->GetVirtualKey());
    if (tell) {
        InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
        if (subject) subject->Change(MessageID(0), IID_ITBUIEDITBOXCHANGE);
    }
    return handled;
}

bool16 TBUIEditBoxEventHandler::KeyUp(IEvent* event)
{
    if (TBUITableCellEventHandler::fFlushingEvents) return kFalse;
    return CIDEditBoxEventHandler::KeyUp(event);
}

bool16 TBUIEditBoxEventHandler::KeyCmd(IEvent* event)
{
    if (TBUITableCellEventHandler::fFlushingEvents) return kFalse;
    return CIDEditBoxEventHandler::KeyCmd(event);
}
