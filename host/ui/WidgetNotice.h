#pragma once
// How the widgets' data tell their observers: on the widget boss's subject, the data's
// interface ID as the protocol.

#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"

inline void TellWidgetObservers(const IPMUnknown* widget, MessageID message, PMIID protocol, void* changedBy = nullptr)
{
    InterfacePtr<ISubject> subject(widget, IID_ISUBJECT);
    if (subject) subject->Change(message, protocol, changedBy);
}
