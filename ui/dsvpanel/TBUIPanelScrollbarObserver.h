#pragma once
// On a data source panel's table: the panel's two scroll bars scroll the view's table. A
// moved bar hands both bars' values to the table controller, and the table is redrawn once
// when either differed; a view not loaded is not scrolled.

#include "session/IObserver.h"

class TBUIPanelScrollbarObserver : public CObserver {
public:
    explicit TBUIPanelScrollbarObserver(IPMUnknown* boss);

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

private:
    void AttachBars(bool attach);
};
