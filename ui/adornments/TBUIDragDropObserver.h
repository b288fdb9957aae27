#pragma once
// The layout drop observer, on the session: watches the session's drag state while it is
// attached. What a drop onto the layout does is not built yet; the observer only follows
// the drags it is told of.

#include "session/IObserver.h"

class TBUIDragDropObserver : public CObserver {
public:
    explicit TBUIDragDropObserver(IPMUnknown* boss);
    ~TBUIDragDropObserver() override;

    void AutoAttach() override;
    void AutoDetach() override;
};
