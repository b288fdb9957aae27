#pragma once
// The session's observer of the application's document list, attached at start-up and left
// attached until the application quits. It takes no action on what it hears.

#include "session/IObserver.h"

class TBDocumentListObserver : public CObserver {
public:
    explicit TBDocumentListObserver(IPMUnknown* boss);

    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;
    void AutoAttach() override;
    void AutoDetach() override;
};
