#pragma once
// An observer of a story's text model that takes no action: it attaches itself to the
// subject of its own boss for the text model's protocol when the host auto-attaches it.

#include "session/IObserver.h"

class TBTextModelObserver : public CObserver {
public:
    explicit TBTextModelObserver(IPMUnknown* boss);

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID, ISubject*, PMIID, void*) override {}
};
