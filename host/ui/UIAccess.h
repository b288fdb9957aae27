#pragma once
// Reaching the application's and the session's user-interface objects from the module's
// own code, and writing what the user met into the headless user's record.

#include "base/PMString.h"
#include "objectmodel/IDs.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "user/HeadlessUser.h"

#include <string>

class IControlView;

// Interface `I` of the session's application (one reference), or null.
template <class I>
InterfacePtr<I> QueryApplicationInterface()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    return InterfacePtr<I>(application, I::kDefaultIID);
}

inline void RecordUserInterface(UserEventKind kind, const std::string& action, int32 number, const PMString& text,
                                const std::string& detail, UserAnswerSource source = UserAnswerSource::kNone)
{
    UserEvent event;
    event.fKind = kind;
    event.fAction = action;
    event.fNumber = number;
    event.fText = text;
    event.fDetail = detail;
    event.fSource = source;
    HeadlessUser::Get().Record(std::move(event));
}

// The widget of that ID in the first shown panel that holds one, nil when none does.
IControlView* ShownPanelWidget(const WidgetID& id);
