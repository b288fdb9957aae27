#pragma once
// Follows the front document while the model's content tracking is on: the open data
// sources learn which of their records the new front document places, all records go
// unplaced when the tracked document closes, and every open panel is rebuilt for the change.

#include "base/UID.h"
#include "session/IObserver.h"

class TBUIDocumentListObserver : public CObserver {
public:
    explicit TBUIDocumentListObserver(IPMUnknown* boss);

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

private:
    UIDRef fTracked;
};
