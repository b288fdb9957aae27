#pragma once
// The signal a responder is answering: which signal (the responder service's ID) and,
// through QueryInterface, what the signal carries (IDocumentSignalData; for signals
// raised by a command, the command's own interfaces). It lives only while the signal
// is broadcast: responders must not keep it.

#include "objectmodel/IPMUnknown.h"
#include "session/SessionIDs.h"

class ISignalMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISIGNALMGR;

    virtual ServiceID GetSignal() const = 0;
};
