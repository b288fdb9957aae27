#pragma once
// The user interface's observer of one document, attached from its opening until just
// before it closes. What the on-page adornments draw is not built yet: the observer only
// follows the document's page items while it is attached. The document's subject goes with
// the document, so nothing is left to detach when the observer goes.

#include "session/IObserver.h"

class TBUIDocObserver : public CObserver {
public:
    explicit TBUIDocObserver(IPMUnknown* boss);

    void AutoAttach() override;
    void AutoDetach() override;
};
