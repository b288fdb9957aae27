#pragma once
// Answers signals (document life-cycle steps, story deletion). A responder sits on a
// service-provider boss registered for the signals it wants; the host calls Respond for
// each of them.

#include "objectmodel/IPMUnknown.h"
#include "session/SessionIDs.h"

class ISignalMgr;

class IResponder : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IRESPONDER;

    virtual void Respond(ISignalMgr* signalMgr) = 0;
};
