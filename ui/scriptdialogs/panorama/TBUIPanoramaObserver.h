#pragma once
// On the Panorama view: a moved scroll bar repaints it; a vertical move that is not a whole
// step is snapped to the script's step amount.

#include "session/IObserver.h"

class TBUIPanoramaObserver : public CObserver {
public:
    explicit TBUIPanoramaObserver(IPMUnknown* boss) : CObserver(boss, IID_IOBSERVER) {}

    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
    void AutoAttach() override;
    void AutoDetach() override;

private:
    void AttachBars(bool attach);

    int32 fLastVertical = 0;
    int32 fLastHorizontal = 0;
};
